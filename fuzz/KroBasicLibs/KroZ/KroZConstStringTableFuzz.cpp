// The constant-string table's data file (UTF-16 with a byte-order mark, "key<TAB>value" lines),
// loaded in the system encoding and in Shift-JIS, and the same bytes given as text in memory;
// the keys loaded are looked up again and values resolved.
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "KroZConstStringTable.h"
#include "KroZFileSpecify.h"
#include "KroZStorageFile.h"
#include "ScratchFile.h"

namespace {

void LookUp(KroZConstStringTable const& table)
{
    for (uint32_t i = 0; i < table.GetCount(); ++i) {
        KroZConstStringTable::KroZConstStringTableItem const* item = table.GetItem(i);
        KroZString value;
        table.Convert(item->m_Key, value);
        table.Convert2(item->m_Key);
        KroZString out;
        table.ConvertData(out, item->m_Value);
    }
    table.Convert2("TVQ_NODATSTR#default");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static ScratchFile const file("strings");
    if (file.Write(data, size)) {
        for (int32_t codePage : {-1, 932}) {
            KroZConstStringTable table;
            table.SetLoadCodePage(codePage);
            KroZStorageFile storage(KroZFileSpecify4html(file.Path().c_str()));
            if (table.LoadDataFile(&storage) == 0)
                LookUp(table);
        }
    }
    KroZConstStringTable table;
    const std::string text = FuzzInput(data, size).Text();
    table.LoadData(KroZString(text.c_str()));
    LookUp(table);
    return 0;
}
