#pragma once
// The shared string builder. Its text lives in a reference-counted element that builders share:
// copying a builder shares the element, and every change writes a copy when the element is
// shared (copy on write). A text pointer handed out by the builder is never written afterwards
// and stays readable until two later hand-outs of a changed text (by any thread), or until the
// builder dies.
//
// Lock order: a format lock, then a holder's lock, then the element's lock.

#include <cstdint>

#include "KroZBuffer.h"
#include "KroZObjContainer.h"

class KroZStringEx2Element : public KroZObjContents {
public:
    static constexpr int32_t ms_DefaultBufferExpandStepBytes = 64;

    KroZStringEx2Element();
    explicit KroZStringEx2Element(char const* text);
    // A copy of the source's text, length and step in a buffer of at least minBytes bytes.
    KroZStringEx2Element(KroZStringEx2Element const& source, int minBytes);
    ~KroZStringEx2Element() override;

    // 0, or -1 when no storage could be had (the text is then unchanged). The text may lie in
    // this element's own text.
    int32_t AppendString(char const* text);

    // Never null: an element whose buffer could not be allocated reads as the empty text.
    char const* GetText() const;
    char* GetWritableText() { return m_Buffer.GetBuffer(); }
    int32_t GetCapacity() const;

    // Replaces the text in place; false (text unchanged) when the larger buffer could not be had.
    bool AssignText(char const* text, int32_t length);
    // Grows the buffer to hold `needed` bytes; the text is kept when `keep` is set.
    bool Reserve(int32_t needed, bool keep);

    KroZBufferAligned<char, 128> m_Buffer;
    int32_t m_nLength;
    int32_t m_nBufferExpandStepBytes;

private:
    int32_t RoundUp(int32_t needed) const;
    // The buffer size an append that needs `needed` bytes grows to; -1 when none fits.
    int32_t GrownSize(int32_t needed) const;
    bool Allocate(int32_t bytes);
};

class KroZStringEx2 : public KroZObjContents {
public:
    KroZStringEx2();
    // Null is the empty text.
    KroZStringEx2(char const* text);
    // At most count characters of the text, in a buffer sized for count.
    KroZStringEx2(char const* text, int count);
    // Shares the other builder's element.
    KroZStringEx2(KroZStringEx2 const& other);
    KroZStringEx2& operator=(KroZStringEx2 const& other);
    ~KroZStringEx2() override;

    KroZStringEx2& operator=(char const* text);
    KroZStringEx2& operator+=(char const* text);
    KroZStringEx2& operator+=(KroZStringEx2 const& other);
    // A text longer than 102,399 characters is cut there.
    KroZStringEx2& Format(char const* fmt, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(char const* fmt, ...) __attribute__((format(printf, 2, 3)));

    operator char const*() const;
    int GetLength() const;
    // Capacity of the current element's buffer in bytes.
    int32_t GetBufferSize() const;

    // A private writable copy with room for n characters and a terminator; readers keep seeing
    // the committed text until ReleaseBuffer. Null for a negative n.
    // Null also when memory runs out.
    char* GetBuffer(int n);
    char* GetBufferSetLength(int n);
    // Commits the GetBuffer copy; a negative length is measured.
    void ReleaseBuffer(int length = -1);
    int32_t SetBufferExpandStepBytes(int step);
    void FreeExtra();
    void CopyFromPStr(unsigned char const* pstr);

    KroZStringEx2 Left(int count) const;
    KroZStringEx2 Mid(int start, int count) const;
    KroZStringEx2 Mid(int start) const;
    KroZStringEx2 Right(int count) const;
    // Every occurrence of the pattern: their count, or -1 (text unchanged) when memory ran out.
    int32_t Replace(char const* pattern, char const* replacement);

    int Find(char ch, int start) const;
    void Empty();
    void SetString(char const* text, int count);
    void TrimLeftRight();
    void TrimRight();
    int32_t Compare(KroZStringEx2 const& other) const;

private:
    // Runs edit on the current element, copied first when it is shared.
    template <class Edit>
    void EditUnshared(Edit edit);
    // Replaces the text: in place when unshared, else in a new element.
    void ReplaceText(char const* text, int32_t length);
    static KroZStringEx2Element* NewCountedElement(char const* text, int count);

    mutable KroZObjContainer<KroZStringEx2Element> m_Element;
    mutable KroZObjContainer<KroZStringEx2Element> m_GetBufferElement;
    mutable KroZObjContainer<KroZStringEx2Element> m_ReturnElement;
    mutable KroZObjContainer<KroZStringEx2Element> m_ReturnElementPrev;
};
