#pragma once
// Owner of an Apple Event descriptor for a scope. Creation failures are not reported: the
// descriptor then stays empty (typeNull, no data).

#include "AppleEvents.h"

class StAEDescriptor {
public:
    StAEDescriptor();
    StAEDescriptor(DescType type, const void* data, int size);
    explicit StAEDescriptor(unsigned char value);     // 'bool'
    explicit StAEDescriptor(short value);             // 'shor'
    explicit StAEDescriptor(int value);               // 'long'
    explicit StAEDescriptor(unsigned int typeCode);   // 'type'
    explicit StAEDescriptor(const unsigned char* pascalText);  // 'TEXT', without the length byte
    explicit StAEDescriptor(const FSRef& ref);        // 'fsrf'
    // The parameter under keyword of an event or record, in the desired type; another kind of
    // container is taken as a record first. An empty container leaves the descriptor empty.
    StAEDescriptor(const AEDesc& container, AEKeyword keyword, DescType desiredType = typeWildCard);
    StAEDescriptor(const StAEDescriptor& other);
    StAEDescriptor& operator=(const StAEDescriptor& other) { return Assign(other); }
    ~StAEDescriptor();

    StAEDescriptor& Assign(unsigned char value);
    StAEDescriptor& Assign(short value);
    StAEDescriptor& Assign(int value);
    StAEDescriptor& Assign(unsigned int typeCode);
    StAEDescriptor& Assign(const unsigned char* pascalText);
    StAEDescriptor& Assign(const FSRef& ref);
    StAEDescriptor& Assign(const StAEDescriptor& other);

    // Both dispose of the held descriptor and answer AEGetParamDesc's status.
    OSErr GetParamDesc(const AEDesc& container, AEKeyword keyword, DescType desiredType);
    OSErr GetOptionalParamDesc(const AEDesc& container, AEKeyword keyword, DescType desiredType);

    void Dispose();
    bool IsNull() const { return m_Desc.dataHandle == nullptr; }
    DescType DescriptorType() const { return m_Desc.descriptorType; }

    operator const AEDesc&() const { return m_Desc; }
    operator AEDesc&() { return m_Desc; }
    operator const AEDesc*() const { return &m_Desc; }
    operator AEDesc*() { return &m_Desc; }

private:
    StAEDescriptor& Create(DescType type, const void* data, Size size);

    AEDesc m_Desc;
};
