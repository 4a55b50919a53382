#pragma once
// File-kind ids of the engine. A file-kind id names what an extension says a file is; an
// application file-kind id is what the engine facade decided after looking into the file, grouped
// by camera maker in tens (x0 that maker's TIFF files, x1 its JPEG files, the others its raw
// kinds; 400 and 401 TIFF and JPEG files with the engine's own maker note).
struct KroZPathSpecTypeDefine {
    enum _FILEKIND_ID : int {
        FILEKIND_ID_UNKNOWN = -1,
        FILEKIND_ID_NONE = 0,
        FILEKIND_ID_TIFF = 100,
        FILEKIND_ID_JPEG = 101,
        FILEKIND_ID_THM = 102,
        FILEKIND_ID_RAW = 110,
        FILEKIND_ID_GROVENIK_RAW = 111,
        FILEKIND_ID_DNG = 120,
        FILEKIND_ID_PSD = 150,
        FILEKIND_ID_CRW = 202,
        FILEKIND_ID_CR2 = 204,
        FILEKIND_ID_NEF = 212,
        FILEKIND_ID_NRW = 213,
        FILEKIND_ID_ORF = 222,
        FILEKIND_ID_MRW = 232,
        FILEKIND_ID_TOB = 242,
        FILEKIND_ID_RAF = 252,
        FILEKIND_ID_DCR = 272,
        FILEKIND_ID_KDC = 273,
        FILEKIND_ID_MEF = 282,
        FILEKIND_ID_PRV = 283,
        FILEKIND_ID_ERF = 302,
        FILEKIND_ID_RW2 = 313,
        FILEKIND_ID_RWL = 314,
        FILEKIND_ID_SR2 = 322,
        FILEKIND_ID_ARW = 332,
        FILEKIND_ID_PHASEONE_TIFF = 352,  // known by content only: no extension maps to it
        FILEKIND_ID_X3F = 360,
        FILEKIND_ID_MOS = 370,
        FILEKIND_ID_SRW = 384,
        FILEKIND_ID_QMD = 500,
        FILEKIND_ID_QMT = 501,
        FILEKIND_ID_QMJ = 502,
        FILEKIND_ID_QMO = 503,
        FILEKIND_ID_QMI = 510,
        FILEKIND_ID_PGM = 600,
    };
    // Any int is carried; -1 means unset.
    enum _APPFILEKIND_ID : int {
        APPFILEKIND_ID_UNSET = -1,
    };
};
