#pragma once
// The engine's ini settings text held in memory: an ordered list of sections, read from and
// written to a storage or a file. Every settings file of the engine, and every settings block
// embedded in a larger stream, has this one text form:
//
//   [NAME]            one header per named section
//   key=value         one line per item, nothing added around '='
//   [END_OF_INIFILE_AREA]   optionally, after the last section
//
// each line followed by the storage tools' end of line (LF unless changed process-wide).
// Section names are found without regard to ASCII case, keys byte for byte.
//
// Alternate mode: when the file code page (with -3 taken as -1) differs from the application
// code page, the object keeps UTF-8 copies of its sections under "UTF8_" + name and only those
// are held after reading and written by default; with the class data as shipped it never holds.
//
// Sources: KroZIniFileIO.cpp (sections, text, files), KroZIniFileIOAlternate.cpp (alternate
// mode), KroZIniFileIOSort.cpp (section sorting).
//
// An object and its sections are used by one thread at a time; the class data are set before
// objects are made (tests pin them) and are not changed while any object is in use.

#include <cstdint>
#include <utility>

#include "KroZIniFileIOCompareElm.h"
#include "KroZIniFileIOOwnedList.h"
#include "KroZIniFileIOSection.h"
#include "KroZStDeleter.h"

class KroZPathSpecA;
class KroZStorageFile;

class KroZIniFileIO : public KroZStorageTools, public KroZObjContents, public KroZInitFileIOTypeDefine {
public:
    using _CODEPAGE = KroZStringTypeDefine::_CODEPAGE;

    static uint8_t s_bUseGrovikExtension;  // alternate UTF-8 sections are used; 1
    static _CODEPAGE s_AppCodePage;        // -1
    static _CODEPAGE s_FileCodePage;       // -3
    static char const* const c_pMarkerEndOfIniFileArea;

    KroZIniFileIO();
    // Sections are duplicated (sorted ones stay sorted); the prototype section is not copied.
    KroZIniFileIO(KroZIniFileIO const& other);
    // Self-assignment leaves the object unchanged; the target keeps its own prototype section.
    KroZIniFileIO& operator=(KroZIniFileIO const& other);
    ~KroZIniFileIO() override;

    // Virtual operations, in slot order (section sorting).
    // Orders the sections by KroZIniFileIOSection::Compare; -1 with the list unchanged when no
    // working memory can be had. Stays in bounds whatever the compare elements answer.
    virtual int16_t SortSection(KroZIniFileIOSortParam const* param);
    // The section's compare element's place; -1 for a section without one.
    virtual int FindSortedSection(KroZIniFileIOSection const& section, unsigned char* found);
    // Unsorted: -2. Sorted: the first position whose element the given one does not compare
    // above (found 1 when they compare equal).
    virtual int FindSortedSection(KroZIniFileIOCompareElm const& element, unsigned char* found);
    // Replaces the equal section, or (with add) inserts a copy at its sorted place.
    virtual int16_t SetSortedSection(KroZIniFileIOSection const& section, unsigned char add);
    // Called for each section read, before it is added; a non-zero answer stops reading.
    virtual int16_t PrepareCompareElm(KroZIniFileIOSection* section);

    int GetSectionNum() const { return m_Sections.GetNum(); }
    KroZIniFileIOSection* GetSection(int position) { return m_Sections.Get(position); }
    KroZIniFileIOSection const* GetSection(int position) const { return m_Sections.Get(position); }

    // The first section whose name hash and name match (whole name, or with prefix its start;
    // byte for byte, or with noCase ignoring ASCII case); its position or -1 goes to *position.
    KroZIniFileIOSection* SearchSectionInternal(char const* name, int* position, unsigned char prefix,
                                                unsigned char noCase) const;
    // SearchSectionInternal; in alternate mode through the alternate name, which may be made
    // from the plain section on the way.
    KroZIniFileIOSection* SearchSection(char const* name, int* position, unsigned char prefix,
                                        unsigned char noCase) const;
    KroZIniFileIOSection* SearchSection(char const* name, int* position, unsigned char prefix, unsigned char noCase)
    {
        return std::as_const(*this).SearchSection(name, position, prefix, noCase);
    }

    // Stores a copy of the section in place of the one with exactly its name, or (with add) at
    // the position (-1 appends; -10202 past the end). The section may be one this object holds.
    int16_t SetSectionInternal(KroZIniFileIOSection const* section, int position, unsigned char add);
    int16_t SetSection(KroZIniFileIOSection const* section, int position, unsigned char add);
    // The section of that name (case ignored), made empty and appended when missing.
    int16_t ReserveSection(char const* name, KroZIniFileIOSection*& section);

    // Finds the name respecting case; -1 when absent.
    int16_t DeleteSection(char const* name);
    // -10203 when there is no section at the position; in alternate mode its partner goes too.
    int16_t DeleteSection(int position);
    int16_t DeleteSectionInternal(int position);
    int16_t DeleteSectionAll();
    int16_t PurgeEmptySections();

    // Merges the source's sections: with replace whole sections, else item by item; sections
    // new to this object are added only with add. Importing an object into itself changes nothing.
    int16_t Import(KroZIniFileIO const* source, unsigned char replace, unsigned char add);

    // Replaces the content with the sections read from the storage's position on; 0 when at
    // least one section was read. The storage is left right after the last line consumed.
    int16_t Read(KroZStorage* storage);
    // Writes every section (with endMarker, then the end-marker line). Text that would read back
    // as other lines (a raw CR or LF) is refused with -1 before anything is written.
    int16_t Write(KroZStorage* storage, unsigned char endMarker) const;
    int16_t ReadFile(KroZPathSpecA const& path);
    int16_t ReadFile(void const* fileSpec);  // a tOSXFileSpec
    // The text is built in memory and replaces the file atomically: a failure leaves the old
    // file as it was.
    int16_t WriteFile(KroZPathSpecA const& path);
    int16_t WriteFile(void const* fileSpec);  // a tOSXFileSpec

    // Alternate names: "UTF8_" + name, formed only for application code page 65001.
    bool IsAlternateSectionName(char const* name) const;
    int16_t GetAlternateSectionName(char const* name, KroZString& alternate) const;
    // 0 with the base of an alternate name, 1 with a plain name unchanged, -1 when no name can
    // be formed.
    int16_t GetBaseSectionName(char const* name, KroZString& base) const;
    // Every item of the source set into the target, its value converted between the code pages;
    // values marked with a leading 0x01 pass unchanged. The target's name is not touched.
    int16_t convertSectionTo(KroZIniFileIOSection const& source, KroZIniFileIOSection& target, _CODEPAGE from,
                             _CODEPAGE to) const;

    // Whole-file item operations: the section is found (getters; 0 or -1 when absent) or
    // reserved (setters) first.
    int16_t SearchItem(char const* section, char const* key, KroZString* value, int* sectionPosition,
                       int* itemPosition) const;
    int16_t SetItem(char const* section, char const* key, char const* value);

    template <class... A>
    int SearchBoolean(char const* section, A&&... args) const
    {
        KroZIniFileIOSection const* s = SearchSection(section, nullptr, 0, 1);
        return s != nullptr ? s->SearchBoolean(std::forward<A>(args)...) : 0;
    }
    template <class... A>
    int SearchINT32S(char const* section, A&&... args) const
    {
        KroZIniFileIOSection const* s = SearchSection(section, nullptr, 0, 1);
        return s != nullptr ? s->SearchINT32S(std::forward<A>(args)...) : 0;
    }
    template <class... A>
    int SearchINT32U(char const* section, A&&... args) const
    {
        KroZIniFileIOSection const* s = SearchSection(section, nullptr, 0, 1);
        return s != nullptr ? s->SearchINT32U(std::forward<A>(args)...) : 0;
    }
    template <class... A>
    int SearchFLT64(char const* section, A&&... args) const
    {
        KroZIniFileIOSection const* s = SearchSection(section, nullptr, 0, 1);
        return s != nullptr ? s->SearchFLT64(std::forward<A>(args)...) : 0;
    }
    template <class... A>
    int SearchVector(char const* section, A&&... args) const
    {
        KroZIniFileIOSection const* s = SearchSection(section, nullptr, 0, 1);
        return s != nullptr ? static_cast<int>(s->SearchVector(std::forward<A>(args)...)) : 0;
    }

    template <class... A>
    int16_t SetBoolean(char const* section, A&&... args)
    {
        return InReserved(section, [&](KroZIniFileIOSection* s) { return s->SetBoolean(std::forward<A>(args)...); });
    }
    template <class... A>
    int16_t SetINT32S(char const* section, A&&... args)
    {
        return InReserved(section, [&](KroZIniFileIOSection* s) { return s->SetINT32S(std::forward<A>(args)...); });
    }
    template <class... A>
    int16_t SetINT32U(char const* section, A&&... args)
    {
        return InReserved(section, [&](KroZIniFileIOSection* s) { return s->SetINT32U(std::forward<A>(args)...); });
    }
    template <class... A>
    int16_t SetFLT64(char const* section, A&&... args)
    {
        return InReserved(section, [&](KroZIniFileIOSection* s) { return s->SetFLT64(std::forward<A>(args)...); });
    }
    template <class... A>
    int16_t SetVector(char const* section, A&&... args)
    {
        return InReserved(section, [&](KroZIniFileIOSection* s) { return s->SetVector(std::forward<A>(args)...); });
    }

    // 1 when every neighbouring pair of sections that both hold compare elements is in order.
    int16_t CheckSectionSorted() const;
    // Reads sections as sorted sections (duplicates of the prototype), keeping equal names, with
    // no alternate processing.
    int16_t ReadSortedSection(KroZStorage* storage);
    // The sort's comparison over two _SORTELM4QSORT records.
    static int SortSection4Qsort(void const* first, void const* second);

    _CODEPAGE GetAppCodePage() const { return m_AppCodePage; }
    _CODEPAGE GetFileCodePage() const { return m_FileCodePage; }
    uint8_t GetWriteAllFlag() const { return m_bWriteAll; }
    // Callers set it around one write and clear it afterwards.
    void SetWriteAllFlag(uint8_t writeAll) { m_bWriteAll = writeAll; }
    uint8_t IsSectionSorted() const { return m_bSorted; }
    KroZIniFileIOSection* GetPrototypeSection() const { return m_pPrototype.Get(); }

private:
    bool IsAlternateMode() const;
    // Takes ownership of the section and stores it as SetSectionInternal does.
    int16_t AdoptSection(KroZIniFileIOSection* owned, int position, unsigned char add);
    // A copy of the section under the given name with its values converted; null when short.
    KroZIniFileIOSection* ConvertedCopy(KroZIniFileIOSection const& source, _CODEPAGE from, _CODEPAGE to,
                                        KroZString const& name) const;
    // The alternate copy of a plain section, made and appended; null when none can be.
    KroZIniFileIOSection* MakeAlternateSection(char const* name, int* position, unsigned char prefix,
                                               unsigned char noCase);
    // After reading: UTF-8 copies of the plain sections, then only those kept.
    int16_t KeepAlternateSectionsAfterRead();
    // Before writing: modified sections paired with their converted or alternate partners.
    void PrepareAlternateWrite();
    int16_t WriteToFile(KroZStorageFile* file) const;
    int16_t ReadFromFile(KroZStorageFile* file);
    void CopyFrom(KroZIniFileIO const& other);

    template <class F>
    int16_t InReserved(char const* name, F set)
    {
        KroZIniFileIOSection* section = nullptr;
        const int16_t status = ReserveSection(name, section);
        return status != KROZ_OK ? status : set(section);
    }

    KroZIniFileIOOwnedList<KroZIniFileIOSection> m_Sections;
    KroZStDeleter<KroZIniFileIOSection> m_pPrototype;
    _CODEPAGE m_AppCodePage;
    _CODEPAGE m_FileCodePage;
    uint8_t m_bWriteAll = 0;
    uint8_t m_bSorted = 1;
};
