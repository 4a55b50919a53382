#include "StAEDescriptor.h"

StAEDescriptor::StAEDescriptor()
{
    AEInitializeDesc(&m_Desc);
}

StAEDescriptor::StAEDescriptor(DescType type, const void* data, int size) : StAEDescriptor()
{
    Create(type, data, size);
}

StAEDescriptor::StAEDescriptor(unsigned char value) : StAEDescriptor()
{
    Assign(value);
}

StAEDescriptor::StAEDescriptor(short value) : StAEDescriptor()
{
    Assign(value);
}

StAEDescriptor::StAEDescriptor(int value) : StAEDescriptor()
{
    Assign(value);
}

StAEDescriptor::StAEDescriptor(unsigned int typeCode) : StAEDescriptor()
{
    Assign(typeCode);
}

StAEDescriptor::StAEDescriptor(const unsigned char* pascalText) : StAEDescriptor()
{
    Assign(pascalText);
}

StAEDescriptor::StAEDescriptor(const FSRef& ref) : StAEDescriptor()
{
    Assign(ref);
}

StAEDescriptor::StAEDescriptor(const AEDesc& container, AEKeyword keyword, DescType desiredType) : StAEDescriptor()
{
    if (container.descriptorType == typeNull)
        return;
    if (container.descriptorType == typeAppleEvent || container.descriptorType == typeAERecord) {
        AEGetParamDesc(&container, keyword, desiredType, &m_Desc);
        return;
    }
    AEDesc record;
    if (AECoerceDesc(&container, typeAERecord, &record) != noErr)
        return;
    AEGetParamDesc(&record, keyword, desiredType, &m_Desc);
    AEDisposeDesc(&record);
}

StAEDescriptor::StAEDescriptor(const StAEDescriptor& other) : StAEDescriptor()
{
    AEDuplicateDesc(&other.m_Desc, &m_Desc);
}

StAEDescriptor::~StAEDescriptor()
{
    Dispose();
}

StAEDescriptor& StAEDescriptor::Create(DescType type, const void* data, Size size)
{
    Dispose();
    AECreateDesc(type, data, size, &m_Desc);
    return *this;
}

StAEDescriptor& StAEDescriptor::Assign(unsigned char value)
{
    return Create(typeBoolean, &value, sizeof value);
}

StAEDescriptor& StAEDescriptor::Assign(short value)
{
    return Create(typeSInt16, &value, sizeof value);
}

StAEDescriptor& StAEDescriptor::Assign(int value)
{
    return Create(typeSInt32, &value, sizeof value);
}

StAEDescriptor& StAEDescriptor::Assign(unsigned int typeCode)
{
    return Create(typeType, &typeCode, sizeof typeCode);
}

StAEDescriptor& StAEDescriptor::Assign(const unsigned char* pascalText)
{
    return pascalText ? Create(typeChar, pascalText + 1, pascalText[0]) : Create(typeChar, nullptr, 0);
}

StAEDescriptor& StAEDescriptor::Assign(const FSRef& ref)
{
    Dispose();
    AECreateFSRefDesc(ref, &m_Desc);
    return *this;
}

StAEDescriptor& StAEDescriptor::Assign(const StAEDescriptor& other)
{
    if (this != &other) {
        Dispose();
        AEDuplicateDesc(&other.m_Desc, &m_Desc);
    }
    return *this;
}

OSErr StAEDescriptor::GetParamDesc(const AEDesc& container, AEKeyword keyword, DescType desiredType)
{
    Dispose();
    return AEGetParamDesc(&container, keyword, desiredType, &m_Desc);
}

OSErr StAEDescriptor::GetOptionalParamDesc(const AEDesc& container, AEKeyword keyword, DescType desiredType)
{
    return GetParamDesc(container, keyword, desiredType);
}

void StAEDescriptor::Dispose()
{
    AEDisposeDesc(&m_Desc);
}
