#pragma once
// The ICC profile object. Here it is the scope of its tag-element classes; each element class is
// defined in a header named after it.

class KroZcmsProfile {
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
};
