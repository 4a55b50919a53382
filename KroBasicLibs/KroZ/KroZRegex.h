#pragma once
// The engine's abstract regular-expression search. Engine code asks CreateNewInstance for an
// object; the implementation registers its creator at engine start.

#include <atomic>

#include "KroZNoThrowAlloc.h"
#include "KroZString.h"
#include "KroZStringList.h"

class KroZRegex {
public:
    using CreatorFunc = KroZRegex* (*)();

    virtual ~KroZRegex() = default;

    // Stores the expression; nothing is compiled or checked here.
    virtual void SetExpression(KroZString const& expression) = 0;
    // Searches the text from byte `position`. On a match appends the whole match and every
    // group (an empty text for a group that took no part) to `matches`, moves `position` past
    // the match (one byte further for an empty match, so that repeated calls advance) and
    // returns true. False, with both arguments untouched, when there is no match, when the
    // position lies outside the text, or when the expression does not compile.
    virtual bool RegexSearch(KroZString const& text, unsigned char ignoreCase, int& position,
                             KroZStringList& matches) = 0;

    static void SetCreatorFunction(CreatorFunc creator);
    // Owned by the caller; null until an implementation has registered.
    static KroZRegex* CreateNewInstance();

private:
    static std::atomic<CreatorFunc> ms_creatorFunc;
};

template <class T>
class KroZRegexCreator {
public:
    // Null when memory runs out.
    static KroZRegex* CreateInstance() { return KroZNewNoThrow<T>(); }
};
