#include "KroZColor3DLut.h"

#include "KroZStatus.h"

std::atomic<KroZColor3DLut::MappingDataReader> KroZColor3DLut::ms_pReader{nullptr};

KroZColor3DLut::KroZColor3DLut() = default;

KroZColor3DLut::~KroZColor3DLut() = default;

int16_t KroZColor3DLut::ReadMappingData(KroZStorage* storage)
{
    const MappingDataReader reader = ms_pReader.load(std::memory_order_acquire);
    if (reader == nullptr || storage == nullptr)
        return KROZ_ERR_FAILED;
    return reader(*this, *storage);
}

KroZColor3DLut::MappingDataReader KroZColor3DLut::SetMappingDataReader(MappingDataReader reader)
{
    return ms_pReader.exchange(reader, std::memory_order_acq_rel);
}
