#pragma once
// The ICC profile object: the bytes of one profile (a duplicate of what the caller gave), opened
// for reading by checking its tag table, then read tag by tag: raw bytes, typed tag elements,
// the description and comparisons with another profile.
//
// The generic operations reach the tag table only through the virtual CountElement,
// GetElementTagSignature, TagOf, dataAddressFor and dataLengthFor, so they work unchanged on the
// profile writer, whose tags live in a list.
//
// A profile takes no lock of its own; one thread uses it at a time. Addresses handed out by
// GetHeader, TagOf, tagAddressFor and dataAddressFor stay valid until the profile is closed,
// re-attached or destroyed. Every status is 0 for success and -1 for failure.

#include <cstdint>
#include <memory>

#include "KroZObjContainer.h"
#include "KroZString.h"
#include "KroZcmsSignature.h"

class KroZcmsProfileData;
class KroZcmsProfileHead;
class KroZcmsValueTagShare;

class KroZcmsProfile : public KroZObjContents {
public:
    class KroZcmsElement;
    class KroZcmsElementCurve;
    class KroZcmsElementFixed16Array;
    class KroZcmsElementS15Fixed16Array;
    class KroZcmsElementU16Fixed16Array;
    class KroZcmsElementUI8Array;
    class KroZcmsElementUI16Array;
    class KroZcmsElementUI32Array;
    class KroZcmsElementLut;
    class KroZcmsElementLut8;
    class KroZcmsElementLut16;
    class KroZcmsElementTxtDesc;
    class KroZcmsElementProfileSequenceDesc;
    class KroZcmsElementView;
    class KroZcmsElementDateTime;
    class KroZcmsElementUcrBg;
    class KroZcmsElementCrdInfo;
    class KroZcmsElementXYZ;
    class KroZcmsElementText;
    class KroZcmsElementSignature;
    class KroZcmsElementMeasurement;
    class KroZcmsElementScreening;
    class KroZcmsElementNamedColor2;
    class KroZcmsElementMultiUnicode;

    using ElementHolder = KroZObjContainer<KroZcmsElement>;

    // Open modes: reading; anything else is writing, which only the writer classes accept.
    static constexpr unsigned char kModeRead = 0;
    static constexpr unsigned char kModeWrite = 1;

    KroZcmsProfile();
    explicit KroZcmsProfile(KroZcmsProfileData const& data);
    // Holds a duplicate of the other's data, closed.
    KroZcmsProfile(KroZcmsProfile const& other);
    // Nothing while this profile is open; otherwise closed over a duplicate of the other's data.
    KroZcmsProfile& operator=(KroZcmsProfile const& other);
    ~KroZcmsProfile() override;

    // A new closed plain profile over a duplicate of the data (also when called on a writer).
    virtual KroZcmsProfile* Dup() const;
    virtual int16_t Open(unsigned char mode);
    virtual int16_t Close();
    // Replaces the held data by a duplicate of the argument; -1 while open or when nothing could
    // be duplicated.
    virtual int16_t Attach(KroZcmsProfileData const& data);
    virtual int16_t OpenInternal(unsigned char mode);
    virtual int16_t CloseInternal();
    // The colour-management handle of the platform profile; null here.
    virtual void* GetHandle() const;
    virtual bool IsValid() const;
    virtual char const* FileLocation() const;
    // The header, owned by the profile; null while closed.
    virtual KroZcmsProfileHead* GetHeader() const;
    virtual bool HasTag(icTagSignature signature) const;
    virtual unsigned CountElement() const;
    virtual icTagSignature GetElementTagSignature(unsigned index) const;
    // The element made from a copy of the tag's bytes, put into the holder: 0; -1 when the tag is
    // absent or its type has no element class (the holder is left as it was).
    virtual int16_t GetElement(icTagSignature signature, ElementHolder& holder) const;
    // A 'desc' element's ASCII text or a 'text' element's text; false otherwise (string unchanged).
    virtual bool ReadTagString(icTagSignature signature, KroZString& text) const;
    virtual int16_t GetNthElement(int index, ElementHolder& holder) const;
    // A copy of the tag's bytes made with new[] (the caller frees it with delete[]), or null.
    virtual uint8_t* GetElementData(icTagSignature signature, unsigned& size) const;
    virtual uint8_t* GetNthElementData(int index, unsigned& size) const;
    virtual uint8_t const* dataAddressFor(unsigned index) const;
    virtual uint32_t dataLengthFor(unsigned index) const;
    virtual KroZcmsValueTagShare* TagOf(unsigned index);
    virtual KroZcmsValueTagShare const* TagOf(unsigned index) const;
    virtual icTag const* tagAddressFor(unsigned index) const;

    // Index of the first tag with the signature; -1 while closed or when absent.
    int searchTag(icTagSignature signature) const;
    // The text of the 'desc' tag (textDescriptionType or multiLocalizedUnicodeType); empty when
    // there is none.
    KroZString GetProfileDescription() const;

    // Comparisons with a reference profile; both must be open.
    bool compareHeader(KroZcmsProfile const& reference) const;
    bool compareToneCurve(icTagSignature signature, KroZcmsProfile const& reference) const;
    bool compareXYZvalue(icTagSignature signature, KroZcmsProfile const& reference) const;
    // Recognition by comparison with the built-in profiles.
    bool Is_sRGB() const;
    bool Is_AdobeRGB() const;

    // The tag type the engine expects for a tag, or 0xFFFFFFFF.
    static uint32_t TagTypeFor(icTagSignature signature);

    bool IsOpen() const { return m_bOpen != 0; }
    unsigned char OpenMode() const { return m_nOpenMode; }
    KroZcmsProfileData const* ProfileData() const { return m_pData.get(); }

protected:
    KroZcmsProfileData* ProfileData() { return m_pData.get(); }
    // Clears the open state.
    void init();
    // The element made over a copy of bytes, or null.
    static KroZcmsElement* MakeElement(uint8_t const* pBytes, uint32_t size);
    // The element of the tag at index in the holder; -1 when none can be made.
    int16_t PutElement(int index, ElementHolder& holder) const;

private:
    std::unique_ptr<KroZcmsProfileData> m_pData;
    uint8_t m_bOpen = 0;
    unsigned char m_nOpenMode = 0;
    uint8_t const* m_pBytes = nullptr;
    unsigned m_nTagCount = 0;
    std::unique_ptr<KroZcmsValueTagShare[]> m_pTags;
    mutable std::unique_ptr<KroZcmsProfileHead> m_pHeader;
};
