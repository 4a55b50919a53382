#pragma once
// An ICC profile built in memory from tag elements and written to a storage. Its tags live in a
// list in the order they were added, which is the order of the written tag table and data; a
// shared tag names the tag whose data it uses and is written with that tag's offset and size.
// Every reading operation of KroZcmsProfile works on a writer, so a profile under construction
// can be compared at once.
//
// Every modifying operation needs the writer open for writing (a non-zero mode). One thread fills
// and writes a writer.

#include <cstdint>
#include <memory>
#include <vector>

#include "KroZMatrix3.h"
#include "KroZcmsProfile.h"
#include "KroZcmsProfileHead.h"
#include "KroZcmsValueTag.h"

class KroZStorage;

class KroZcmsProfileWriter : public KroZcmsProfile {
public:
    // One tag: its table entry and its data (the element's bytes padded with zeros to a multiple
    // of 4; none for a shared tag).
    class TagAdd {
    public:
        TagAdd() = default;
        // The entry of a tag that uses the target's data.
        TagAdd(icTagSignature signature, KroZcmsValueTagShare const& target);

        // The element's bytes as this tag's data; false (tag unchanged) for an empty element or
        // when memory runs out. Offset and shared signature are kept.
        bool writeTag(icTagSignature signature, KroZcmsElement const* pElement);

        KroZcmsValueTagShare m_Entry;
        std::vector<uint8_t> m_Data;
    };

    KroZcmsProfileWriter();
    explicit KroZcmsProfileWriter(KroZcmsProfileData const& data);
    // The tags are copied; the header is not.
    KroZcmsProfileWriter(KroZcmsProfileWriter const& other);
    KroZcmsProfileWriter& operator=(KroZcmsProfileWriter const&) = delete;
    ~KroZcmsProfileWriter() override;

    int16_t OpenInternal(unsigned char mode) override;
    int16_t CloseInternal() override;
    KroZcmsProfileHead* GetHeader() const override;
    unsigned CountElement() const override;
    icTagSignature GetElementTagSignature(unsigned index) const override;
    uint8_t const* dataAddressFor(unsigned index) const override;
    uint32_t dataLengthFor(unsigned index) const override;
    KroZcmsValueTagShare* TagOf(unsigned index) override;
    KroZcmsValueTagShare const* TagOf(unsigned index) const override;
    icTag const* tagAddressFor(unsigned index) const override;

    // Stores the element under the signature: the first tag with it gets the new data in place
    // (a tag that shared another's data gets data of its own); an absent signature is added.
    virtual bool SetElement(icTagSignature signature, KroZcmsElement const* pElement);
    // Appends a tag, also when the signature is present already.
    virtual bool AddElement(icTagSignature signature, KroZcmsElement const* pElement);
    // Appends a tag that uses the target's data; false when the signature is present or the
    // target absent.
    virtual bool AddShareElement(icTagSignature signature, icTagSignature target);

    int16_t SetHeader(KroZcmsProfileHead const& header);
    bool writeTagTo(int index, icTagSignature signature, KroZcmsElement const* pElement);
    bool SetDescription(KroZString const& description);
    bool SetGammaValue(icTagSignature signature, double gamma);
    bool SetGammaR(double gamma) { return SetGammaValue(icSigRedTRCTag, gamma); }
    bool SetGammaG(double gamma) { return SetGammaValue(icSigGreenTRCTag, gamma); }
    bool SetGammaB(double gamma) { return SetGammaValue(icSigBlueTRCTag, gamma); }
    bool SetXYZValue(icTagSignature signature, KroZVector3 const& xyz);
    bool SetRXYZ(KroZVector3 const& xyz) { return SetXYZValue(icSigRedColorantTag, xyz); }
    bool SetGXYZ(KroZVector3 const& xyz) { return SetXYZValue(icSigGreenColorantTag, xyz); }
    bool SetBXYZ(KroZVector3 const& xyz) { return SetXYZValue(icSigBlueColorantTag, xyz); }
    bool SetWhitePoint(KroZVector3 const& xyz) { return SetXYZValue(icSigMediaWhitePointTag, xyz); }
    bool SetBlackPoint(KroZVector3 const& xyz) { return SetXYZValue(icSigMediaBlackPointTag, xyz); }
    // A text tag holding the engine maker's copyright.
    bool SetCopyright();

    // Lays the data out behind the tag table and puts the total length into the header.
    bool recalcDataSize();
    // The whole profile from the storage's current position; false at the first failed step
    // (what was written stays).
    bool WriteToStrage(KroZStorage& storage);

    // The copyright text of every profile the engine makes.
    static char const* const kCopyright;

protected:
    bool IsWritable() const { return IsOpen() && OpenMode() != kModeRead; }
    // The header of a built-in profile: version 2.1.0, display class, RGB in XYZ, dated now, D50.
    static KroZcmsProfileHead BuiltInHeader(icPlatformSignature platform, uint32_t model);
    // Init of a built-in profile: opens for writing (false when open already), sets the header
    // and adds the tags through createElements.
    template <class BuiltIn>
    static bool InitBuiltIn(BuiltIn& profile, icPlatformSignature platform, uint32_t model)
    {
        if (profile.Open(kModeWrite) != 0 || profile.SetHeader(BuiltInHeader(platform, model)) != 0)
            return false;
        profile.m_bInitialized = profile.createElements();
        return profile.m_bInitialized;
    }
    // A built-in profile opens for writing only before Init, for reading only after it.
    static int16_t BuiltInOpen(bool initialized, unsigned char mode)
    {
        return (mode == kModeRead) == initialized ? 0 : -1;
    }
    // Tags of the built-in profiles from their raw values.
    bool AddDescription(icTagSignature signature, char const* text, bool withScript);
    bool AddXYZ(icTagSignature signature, uint32_t x, uint32_t y, uint32_t z);
    bool AddText(icTagSignature signature, char const* text);

private:
    // Index of the tag whose data the index-th tag uses, following shared signatures at most
    // count steps; -1 for a chain that ends at an absent tag or loops.
    int dataOwnerOf(unsigned index) const;

    std::unique_ptr<KroZcmsProfileHead> m_pHeader;
    std::vector<TagAdd> m_Tags;
};
