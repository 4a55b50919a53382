#include "KroZStringEx2.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "KroZNoThrowAlloc.h"

namespace {

constexpr int kScratchBytes = 102400;

// Format and AppendFormat each stage their text in one process-wide buffer of their own.
struct FormatScratch {
    KroZSemaphoreX lock;
    char text[kScratchBytes];
};

FormatScratch& FormatStage()
{
    static FormatScratch scratch;
    return scratch;
}

FormatScratch& AppendFormatStage()
{
    static FormatScratch scratch;
    return scratch;
}

// Bounded: a longer text is cut at the end of the scratch buffer.
int32_t FormatInto(FormatScratch& scratch, char const* fmt, va_list args)
{
    const int length = std::vsnprintf(scratch.text, sizeof scratch.text, fmt, args);
    if (length < 0) {
        scratch.text[0] = '\0';
        return 0;
    }
    return std::min(length, kScratchBytes - 1);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Drops the blanks at the end of the element's writable text.
void DropTrailingBlanks(KroZStringEx2Element& element, char* text)
{
    while (element.m_nLength > 0 && IsBlank(text[element.m_nLength - 1]))
        --element.m_nLength;
    text[element.m_nLength] = '\0';
}

int32_t MeasuredLength(char const* text, int32_t limit)
{
    return static_cast<int32_t>(strnlen(text, static_cast<size_t>(std::max(limit, 0))));
}

} // namespace

KroZStringEx2Element::KroZStringEx2Element() : m_nLength(0), m_nBufferExpandStepBytes(ms_DefaultBufferExpandStepBytes)
{
    if (Allocate(m_nBufferExpandStepBytes))
        m_Buffer.GetBuffer()[0] = '\0';
}

KroZStringEx2Element::KroZStringEx2Element(char const* text)
    : m_nLength(0), m_nBufferExpandStepBytes(ms_DefaultBufferExpandStepBytes)
{
    if (text == nullptr)
        text = "";
    const size_t length = std::strlen(text);
    if (length >= static_cast<size_t>(std::numeric_limits<int32_t>::max() - ms_DefaultBufferExpandStepBytes))
        return;
    AssignText(text, static_cast<int32_t>(length));
}

KroZStringEx2Element::KroZStringEx2Element(KroZStringEx2Element const& source, int minBytes)
    : KroZObjContents(), m_nLength(0), m_nBufferExpandStepBytes(source.m_nBufferExpandStepBytes)
{
    if (!Allocate(std::max({source.GetCapacity(), minBytes, source.m_nLength + 1})))
        return;
    std::memcpy(m_Buffer.GetBuffer(), source.GetText(), static_cast<size_t>(source.m_nLength) + 1);
    m_nLength = source.m_nLength;
}

KroZStringEx2Element::~KroZStringEx2Element()
{
    m_Buffer.DeleteFunc();
    m_nLength = 0;
}

int32_t KroZStringEx2Element::RoundUp(int32_t needed) const
{
    const int32_t step = m_nBufferExpandStepBytes;
    if (needed % step == 0)
        return needed;
    if (needed / step >= std::numeric_limits<int32_t>::max() / step - 1)
        return -1;
    return step * (needed / step + 1);
}

int32_t KroZStringEx2Element::GrownSize(int32_t needed) const
{
    // Growing by a fixed step would copy the text once per step: appending n bytes would cost
    // n squared. Doubling keeps every append amortised constant.
    const int64_t doubled = 2 * static_cast<int64_t>(GetCapacity());
    if (doubled > needed && doubled < std::numeric_limits<int32_t>::max() / 2) {
        const int32_t size = RoundUp(static_cast<int32_t>(doubled));
        if (size > 0)
            return size;
    }
    return RoundUp(needed);
}

bool KroZStringEx2Element::Allocate(int32_t bytes)
{
    m_Buffer.m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load(std::memory_order_relaxed);
    if (bytes < 1 || m_Buffer.NewFunc(bytes, 1) == nullptr) {
        m_nLength = 0;
        return false;
    }
    return true;
}

int32_t KroZStringEx2Element::GetCapacity() const
{
    return m_Buffer.GetBuffer() == nullptr ? 0 : m_Buffer.GetCount();
}

char const* KroZStringEx2Element::GetText() const
{
    return m_Buffer.GetBuffer() == nullptr ? "" : m_Buffer.GetBuffer();
}

bool KroZStringEx2Element::Reserve(int32_t needed, bool keep)
{
    if (GetCapacity() >= needed)
        return true;
    const int32_t size = RoundUp(needed);
    if (size < 0)
        return false;
    if (!keep) {
        if (Allocate(size))
            return true;
        // The old buffer is gone with the failed attempt: leave a readable empty text.
        if (Allocate(1))
            m_Buffer.GetBuffer()[0] = '\0';
        return false;
    }
    // The new storage is had before the old text is given up.
    KroZBufferAligned<char, 128> temporary;
    temporary.m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load(std::memory_order_relaxed);
    if (temporary.NewFunc(m_nLength + 1, 1) == nullptr)
        return false;
    std::memcpy(temporary.GetBuffer(), GetText(), static_cast<size_t>(m_nLength) + 1);
    const int32_t length = m_nLength;
    if (!Allocate(size)) {
        if (Allocate(length + 1)) {
            std::memcpy(m_Buffer.GetBuffer(), temporary.GetBuffer(), static_cast<size_t>(length) + 1);
            m_nLength = length;
        }
        return false;
    }
    std::memcpy(m_Buffer.GetBuffer(), temporary.GetBuffer(), static_cast<size_t>(length) + 1);
    m_nLength = length;
    return true;
}

bool KroZStringEx2Element::AssignText(char const* text, int32_t length)
{
    if (length < 0 || length == std::numeric_limits<int32_t>::max())
        return false;
    if (GetCapacity() < length + 1) {
        // A text longer than the buffer cannot lie in it, so the old bytes may go.
        if (!Reserve(length + 1, false))
            return false;
    }
    std::memmove(m_Buffer.GetBuffer(), text, static_cast<size_t>(length));
    m_Buffer.GetBuffer()[length] = '\0';
    m_nLength = length;
    return true;
}

int32_t KroZStringEx2Element::AppendString(char const* text)
{
    const size_t appended = std::strlen(text);
    if (m_Buffer.GetBuffer() == nullptr ||
        appended >= static_cast<size_t>(std::numeric_limits<int32_t>::max() - m_nLength - m_nBufferExpandStepBytes))
        return -1;
    const int32_t length = static_cast<int32_t>(appended);
    const int32_t needed = m_nLength + length + 1;
    if (GetCapacity() >= needed) {
        std::memmove(m_Buffer.GetBuffer() + m_nLength, text, static_cast<size_t>(length));
        m_nLength += length;
        m_Buffer.GetBuffer()[m_nLength] = '\0';
        return 0;
    }
    const int32_t size = GrownSize(needed);
    if (size < 0)
        return -1;
    // Old and new text meet in a temporary first: the appended text may lie in our own buffer.
    KroZBufferAligned<char, 128> temporary;
    temporary.m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load(std::memory_order_relaxed);
    if (temporary.NewFunc(size, 1) == nullptr)
        return -1;
    std::memcpy(temporary.GetBuffer(), m_Buffer.GetBuffer(), static_cast<size_t>(m_nLength));
    std::memcpy(temporary.GetBuffer() + m_nLength, text, static_cast<size_t>(length));
    temporary.GetBuffer()[needed - 1] = '\0';
    const int32_t oldLength = m_nLength;
    if (!Allocate(size)) {
        // The old buffer is gone; keep the old text from the temporary where it still fits.
        if (Allocate(oldLength + 1)) {
            std::memcpy(m_Buffer.GetBuffer(), temporary.GetBuffer(), static_cast<size_t>(oldLength));
            m_Buffer.GetBuffer()[oldLength] = '\0';
            m_nLength = oldLength;
        }
        return -1;
    }
    std::memcpy(m_Buffer.GetBuffer(), temporary.GetBuffer(), static_cast<size_t>(size));
    m_nLength = needed - 1;
    return 0;
}

KroZStringEx2::KroZStringEx2() : KroZStringEx2(static_cast<char const*>(nullptr)) {}

KroZStringEx2::KroZStringEx2(char const* text)
{
    m_Element.Set(new KroZStringEx2Element(text));
}

KroZStringEx2::KroZStringEx2(char const* text, int count)
{
    m_Element.Set(NewCountedElement(text, count));
}

KroZStringEx2::KroZStringEx2(KroZStringEx2 const& other) : KroZObjContents(other)
{
    m_Element.ReleaseAndSet(other.m_Element);
}

KroZStringEx2& KroZStringEx2::operator=(KroZStringEx2 const& other)
{
    if (this != &other)
        m_Element.ReleaseAndSet(other.m_Element);
    return *this;
}

KroZStringEx2::~KroZStringEx2() = default;

KroZStringEx2Element* KroZStringEx2::NewCountedElement(char const* text, int count)
{
    auto* element = new KroZStringEx2Element();
    count = std::max(count, 0);
    if (text == nullptr)
        text = "";
    if (element->Reserve(count + 1, false)) {
        const int32_t length = MeasuredLength(text, count);
        std::memcpy(element->GetWritableText(), text, static_cast<size_t>(length));
        element->GetWritableText()[length] = '\0';
        element->GetWritableText()[count] = '\0';
        element->m_nLength = length;
    }
    return element;
}

template <class Edit>
void KroZStringEx2::EditUnshared(Edit edit)
{
    KroZObjContainerModify<KroZStringEx2Element> guard = m_Element.LockForModify(0);
    KroZStringEx2Element* element = guard.Get();
    if (element->KroZObjContentsRefCnt != 1) {
        // Without memory for a private copy the shared text stays as it is.
        auto* copy = KroZNewNoThrow<KroZStringEx2Element>(*element, 0);
        if (copy == nullptr)
            return;
        guard.SetContents(copy, sizeof *copy);
        element = copy;
    }
    edit(*element);
}

void KroZStringEx2::ReplaceText(char const* text, int32_t length)
{
    KroZObjContainerModify<KroZStringEx2Element> guard = m_Element.LockForModify(0);
    KroZStringEx2Element* element = guard.Get();
    if (element->KroZObjContentsRefCnt == 1) {
        element->AssignText(text, length);
        return;
    }
    auto* fresh = KroZNewNoThrow<KroZStringEx2Element>();
    if (fresh == nullptr)
        return;
    fresh->AssignText(text, length);
    guard.SetContents(fresh, sizeof *fresh);
}

KroZStringEx2& KroZStringEx2::operator=(char const* text)
{
    if (text == nullptr) {
        m_Element.Set(new KroZStringEx2Element());
        return *this;
    }
    ReplaceText(text, static_cast<int32_t>(std::min(std::strlen(text), static_cast<size_t>(INT32_MAX - 1))));
    return *this;
}

KroZStringEx2& KroZStringEx2::operator+=(char const* text)
{
    EditUnshared([text](KroZStringEx2Element& element) { element.AppendString(text); });
    return *this;
}

KroZStringEx2& KroZStringEx2::operator+=(KroZStringEx2 const& other)
{
    KroZObjContainerReferenceBase theirs;
    KroZObjContainerModify<KroZStringEx2Element> mine(m_Element.MultiLockForModifyReference(other.m_Element, &theirs, 0));
    auto const* source = static_cast<KroZStringEx2Element*>(theirs.GetContents());
    // Holding the source element keeps its text alive while this builder's element is replaced.
    std::string text;
    KroZStringEx2Element* element = mine.Get();
    if (!KroZTryAllocate([&] { text = source != nullptr ? source->GetText() : ""; }))
        return *this;
    if (element->KroZObjContentsRefCnt != 1) {
        auto* copy = KroZNewNoThrow<KroZStringEx2Element>(*element, 0);
        if (copy == nullptr)
            return *this;
        mine.SetContents(copy, sizeof *copy);
        element = copy;
    }
    element->AppendString(text.c_str());
    return *this;
}

KroZStringEx2& KroZStringEx2::Format(char const* fmt, ...)
{
    FormatScratch& scratch = FormatStage();
    KroZStBlock<KroZSemaphoreX> formatLock(&scratch.lock, __LINE__, __FILE__);
    va_list args;
    va_start(args, fmt);
    const int32_t length = FormatInto(scratch, fmt, args);
    va_end(args);
    ReplaceText(scratch.text, length);
    return *this;
}

void KroZStringEx2::AppendFormat(char const* fmt, ...)
{
    FormatScratch& scratch = AppendFormatStage();
    KroZStBlock<KroZSemaphoreX> formatLock(&scratch.lock, __LINE__, __FILE__);
    va_list args;
    va_start(args, fmt);
    FormatInto(scratch, fmt, args);
    va_end(args);
    EditUnshared([&scratch](KroZStringEx2Element& element) { element.AppendString(scratch.text); });
}

KroZStringEx2::operator char const*() const
{
    // The holder lock of m_Element is held throughout, so the hand-over and the read see one
    // element even while other threads change the builder.
    KroZObjContainerReference<KroZStringEx2Element> current = m_Element.LockForReference(0, 1, 1);
    if (m_ReturnElement.GetContentsPointer() != current.GetContents()) {
        m_ReturnElementPrev.ReleaseAndSet(m_ReturnElement);
        m_ReturnElement.ReleaseAndSet(m_Element);
    }
    return current->GetText();
}

int KroZStringEx2::GetLength() const
{
    KroZObjContainerReference<KroZStringEx2Element> current = m_Element.LockForReference(0, 1, 1);
    return current->m_nLength;
}

int32_t KroZStringEx2::GetBufferSize() const
{
    KroZObjContainerReference<KroZStringEx2Element> current = m_Element.LockForReference(0, 1, 1);
    return current->GetCapacity();
}

char* KroZStringEx2::GetBuffer(int n)
{
    if (n < 0 || n == INT32_MAX)
        return nullptr;
    KroZStringEx2Element* pending = nullptr;
    {
        KroZObjContainerReference<KroZStringEx2Element> current = m_Element.LockForReference(0, 1, 1);
        pending = KroZNewNoThrow<KroZStringEx2Element>(*current.Get(), n + 1);
    }
    if (pending == nullptr)
        return nullptr;
    m_GetBufferElement.Set(pending);
    return pending->GetWritableText();
}

char* KroZStringEx2::GetBufferSetLength(int n)
{
    return GetBuffer(n);
}

void KroZStringEx2::ReleaseBuffer(int length)
{
    KroZStringEx2Element* pending = m_GetBufferElement.Get();
    if (pending == nullptr)
        return;
    if (pending->GetWritableText() != nullptr) {
        const int32_t capacity = pending->GetCapacity();
        // The caller's length is bounded by the room it was given.
        if (length < 0 || length >= capacity)
            length = MeasuredLength(pending->GetWritableText(), capacity - 1);
        pending->GetWritableText()[length] = '\0';
        pending->m_nLength = length;
    }
    m_Element.ReleaseAndSet(m_GetBufferElement);
    m_GetBufferElement.ReleaseAndSet(nullptr, 0);
}

int32_t KroZStringEx2::SetBufferExpandStepBytes(int step)
{
    if (step <= 0)
        return -1;
    KroZObjContainerReference<KroZStringEx2Element> current = m_Element.LockForReference(0, 1, 1);
    current->m_nBufferExpandStepBytes = step;
    return 0;
}

void KroZStringEx2::FreeExtra() {}

void KroZStringEx2::CopyFromPStr(unsigned char const* pstr)
{
    const int count = pstr[0];
    if (count == 0) {
        m_Element.Set(new KroZStringEx2Element());
        return;
    }
    char const* text = reinterpret_cast<char const*>(pstr + 1);
    KroZObjContainerModify<KroZStringEx2Element> guard = m_Element.LockForModify(0);
    if (guard->KroZObjContentsRefCnt == 1) {
        guard->AssignText(text, count);
        return;
    }
    guard.SetContents(NewCountedElement(text, count), sizeof(KroZStringEx2Element));
}

KroZStringEx2 KroZStringEx2::Left(int count) const
{
    if (count <= 0)
        return KroZStringEx2();
    KroZObjContainerReference<KroZStringEx2Element> current = m_Element.LockForReference(0, 1, 1);
    return KroZStringEx2(current->GetText(), count);
}

KroZStringEx2 KroZStringEx2::Mid(int start, int count) const
{
    if (start <= 0)
        return Left(count);
    KroZObjContainerReference<KroZStringEx2Element> current = m_Element.LockForReference(0, 1, 1);
    return KroZStringEx2(current->GetText() + std::min(start, current->m_nLength), count);
}

KroZStringEx2 KroZStringEx2::Mid(int start) const
{
    if (start < 1)
        return KroZStringEx2(*this);
    KroZObjContainerReference<KroZStringEx2Element> current = m_Element.LockForReference(0, 1, 1);
    return KroZStringEx2(current->GetText() + std::min(start, current->m_nLength));
}

KroZStringEx2 KroZStringEx2::Right(int count) const
{
    if (count <= 0)
        return KroZStringEx2();
    KroZObjContainerReference<KroZStringEx2Element> current = m_Element.LockForReference(0, 1, 1);
    const int32_t length = current->m_nLength;
    return KroZStringEx2(current->GetText() + length - std::min(length, count));
}

int32_t KroZStringEx2::Replace(char const* pattern, char const* replacement)
{
    if (pattern == nullptr || pattern[0] == '\0')
        return 0;
    KroZObjContainerModify<KroZStringEx2Element> guard = m_Element.LockForModify(0);
    char const* text = guard->GetText();
    const size_t patternLength = std::strlen(pattern);
    const size_t length = static_cast<size_t>(guard->m_nLength);
    std::string result;
    int32_t count = 0;
    const bool built = KroZTryAllocate([&] {
        size_t pos = 0;
        for (size_t i = pos; i + patternLength <= length;) {
            if (std::strncmp(text + i, pattern, patternLength) == 0) {
                result.append(text + pos, i - pos);
                result.append(replacement);
                ++count;
                i += patternLength;
                pos = i;
            } else {
                ++i;
            }
        }
        result.append(text + pos, length - pos);
    });
    if (count == 0)
        return 0;
    auto* fresh = built ? KroZNewNoThrow<KroZStringEx2Element>() : nullptr;
    if (fresh == nullptr)
        return -1;
    fresh->AssignText(result.c_str(), static_cast<int32_t>(std::min(result.size(), static_cast<size_t>(INT32_MAX - 1))));
    guard.SetContents(fresh, sizeof *fresh);
    return count;
}

int KroZStringEx2::Find(char ch, int start) const
{
    KroZObjContainerReference<KroZStringEx2Element> current = m_Element.LockForReference(0, 1, 1);
    if (start < 0 || start >= current->m_nLength)
        return -1;
    char const* text = current->GetText();
    void const* found = std::memchr(text + start, ch, static_cast<size_t>(current->m_nLength - start));
    return found == nullptr ? -1 : static_cast<int>(static_cast<char const*>(found) - text);
}

void KroZStringEx2::Empty()
{
    m_Element.Set(new KroZStringEx2Element());
}

void KroZStringEx2::SetString(char const* text, int count)
{
    if (text == nullptr || count <= 0) {
        Empty();
        return;
    }
    KroZObjContainerModify<KroZStringEx2Element> guard = m_Element.LockForModify(0);
    if (guard->KroZObjContentsRefCnt == 1) {
        guard->AssignText(text, count);
        return;
    }
    guard.SetContents(NewCountedElement(text, count), sizeof(KroZStringEx2Element));
}

void KroZStringEx2::TrimRight()
{
    EditUnshared([](KroZStringEx2Element& element) {
        char* text = element.GetWritableText();
        if (text == nullptr)
            return;
        DropTrailingBlanks(element, text);
    });
}

void KroZStringEx2::TrimLeftRight()
{
    EditUnshared([](KroZStringEx2Element& element) {
        char* text = element.GetWritableText();
        if (text == nullptr)
            return;
        DropTrailingBlanks(element, text);
        int32_t skip = 0;
        while (IsBlank(text[skip]))
            ++skip;
        std::memmove(text, text + skip, static_cast<size_t>(element.m_nLength - skip) + 1);
        element.m_nLength -= skip;
    });
}

int32_t KroZStringEx2::Compare(KroZStringEx2 const& other) const
{
    KroZObjContainerReferenceBase theirs;
    KroZObjContainerReferenceBase mine = m_Element.MultiLockForReference(other.m_Element, &theirs, 0);
    auto const* a = static_cast<KroZStringEx2Element const*>(mine.GetContents());
    auto const* b = static_cast<KroZStringEx2Element const*>(theirs.GetContents());
    return std::strcmp(a->GetText(), b->GetText());
}
