#pragma once
// The layer record of a layered-document (PSD) file. Its fields belong to the layered-document
// reader, which fills them in; the layer records of this library only carry it whole.

class CPsdLayerInfo {
public:
    bool operator==(CPsdLayerInfo const&) const = default;
};
