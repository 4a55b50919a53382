#include "KroXSdkBoostRegex.h"

#include <boost/regex.hpp>

#include <exception>
#include <string>

void KroXSdkBoostRegex::RegisterToKroZRegex()
{
    SetCreatorFunction(KroZRegexCreator<KroXSdkBoostRegex>::CreateInstance);
}

void KroXSdkBoostRegex::SetExpression(KroZString const& expression)
{
    m_expression = expression;
}

bool KroXSdkBoostRegex::RegexSearch(KroZString const& text, unsigned char ignoreCase, int& position,
                                    KroZStringList& matches)
{
    const KroZString expressionCopy(m_expression);
    const std::string expression(static_cast<char const*>(expressionCopy));
    const KroZString textCopy(text);
    const std::string subject(static_cast<char const*>(textCopy));
    if (position < 0 || static_cast<size_t>(position) > subject.size())
        return false;

    boost::smatch found;
    // No exception leaves the search: a bad expression, or one the library gives up on as too
    // complex, is a failed search.
    try {
        const auto syntax = ignoreCase == 0 ? boost::regex_constants::normal
                                            : boost::regex_constants::normal | boost::regex_constants::icase;
        const boost::regex pattern(expression, syntax);
        if (!boost::regex_search(subject.cbegin() + position, subject.cend(), found, pattern,
                                 boost::match_default))
            return false;
    } catch (std::exception const&) {
        return false;
    }

    for (size_t i = 0; i < found.size(); ++i) {
        const std::string group = found[i].matched ? found[i].str() : std::string();
        matches.InsBottom(group.c_str());
    }
    const auto whole = found[0];
    const auto matchEnd = whole.second - (subject.cbegin() + position);
    // An empty match moves on by one byte, so a caller collecting every match terminates.
    position += static_cast<int>(matchEnd) + (whole.length() == 0 ? 1 : 0);
    return true;
}
