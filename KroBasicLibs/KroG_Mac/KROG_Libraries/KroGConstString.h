#pragma once
// The process-wide front of the constant-string tables: one table can be installed, and keys are
// turned into display texts through it, either a whole text that is a key (MyLoadString) or the
// "<<:key>>" markers inside a longer text (ConvertString). Looked-up values are re-encoded once
// from a Macintosh text encoding into a Windows one and kept for the rest of the process, so the
// texts handed out stay valid until exit.
//
// Init and SetTextEncoding run once, before other threads convert. The re-encoded cache is
// guarded by its own lock, so conversions may run on several threads.

#include <cstdint>
#include <string>

#include "KroZList.h"
#include "KroZString.h"

class KroZConstStringTable;

class KroGConstString {
public:
    // One piece of a text under conversion: a stretch of the source text, or the converted text
    // that replaces a marker.
    class ConvertPart {
    public:
        ConvertPart();
        ConvertPart(ConvertPart const& other);
        ConvertPart& operator=(ConvertPart const& other);

        void SetTop(char const* top);
        void SetLength(int length);
        // A null text gives the empty text; the part then stands for its converted text.
        void SetConvertString(char const* text);
        int GetLength() const;
        // Copies the part's bytes without a terminator; returns the byte after them.
        char* CatString(char* dst) const;

    private:
        char const* m_pTop;
        int32_t m_nLength;
        KroZString m_ConvertString;
    };

    KroGConstString() = default;

    // Installs the table when it is not null; answers whether a table is installed.
    static bool Init(KroZConstStringTable const* pTable);
    static void SetTextEncoding(unsigned int macEncoding, unsigned int winEncoding);
    // True for texts that begin "TVQ_G_" or "<@TVQ_G_".
    static bool IsKeyString(KroZString const& text);
    // The re-encoded constant string for the key, or the key itself while no table is installed.
    static char const* MyLoadString(char const* key);
    // The text with every "<<:key>>" marker replaced; an empty marker is dropped. Replacements
    // are not scanned again.
    static KroZString ConvertString(char const* text);
    // The text read in the Macintosh encoding and written in the Windows one; empty when either
    // step fails.
    static std::string ConvertStringMacToWin(std::string const& text);
    // Start index of the first marker and, in `end`, the index after its ">>"; -1 and the text's
    // length when there is none.
    static int searchKW(char const* text, int& end);

    static KroZConstStringTable const* s_pTable;
    static bool s_bInit;
    static unsigned int ms_macEncoding;
    static unsigned int ms_winEncoding;
};
