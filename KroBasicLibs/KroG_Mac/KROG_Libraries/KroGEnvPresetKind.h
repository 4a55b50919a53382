#pragma once
// The five kinds of preset list the environment holds, and the steps that only a kind's own
// classes can do: make an empty list, copy and compare lists, copy one preset with its flags.
// The kinds' classes register these steps with KroGEnvironment::RegisterPresetKind when their
// subsystem starts; until a kind is registered the environment holds no list of it.
//
// KroGEnvPresetKindOpsFor builds the steps from a list class L (default-constructible, with
// Copy(L const&) and Compare(L const&) returning non-zero when equal) and its preset class E
// (copy-constructible, copying title, both flags, content and base name).

#include <cstdint>

#include "KroGMiscPresetListBase.h"
#include "KroZNoThrowAlloc.h"

enum KroGEnvPresetKind : int32_t {
    PRESET_KIND_UNSHARP_MASK = 0,
    PRESET_KIND_DEVELOP_SETTING = 1,
    PRESET_KIND_SCENE_DEVELOP = 2,
    PRESET_KIND_BATCH_DEVELOP = 3,
    PRESET_KIND_EXIF_EDIT_INFO = 4,
    PRESET_KIND_NUM = 5,
};

struct KroGEnvPresetKindOps {
    // A new empty list; null when memory is short.
    KroGMiscPresetListBase* (*m_pNewList)();
    // Every preset of to deleted, then a copy of each of from's appended in order.
    void (*m_pCopy)(KroGMiscPresetListBase& to, KroGMiscPresetListBase const& from);
    // 1 when the two lists are equal, else 0.
    unsigned char (*m_pCompare)(KroGMiscPresetListBase const& first, KroGMiscPresetListBase const& second);
    // A new preset equal to the given one, flags included; null when memory is short.
    KroGMiscPresetBase* (*m_pCopyPreset)(KroGMiscPresetBase const& preset);
};

template <class L, class E>
KroGEnvPresetKindOps const* KroGEnvPresetKindOpsFor()
{
    static constexpr KroGEnvPresetKindOps ops = {
        []() -> KroGMiscPresetListBase* { return KroZNewNoThrow<L>(); },
        [](KroGMiscPresetListBase& to, KroGMiscPresetListBase const& from) {
            static_cast<L&>(to).Copy(static_cast<L const&>(from));
        },
        [](KroGMiscPresetListBase const& first, KroGMiscPresetListBase const& second) -> unsigned char {
            return static_cast<L const&>(first).Compare(static_cast<L const&>(second)) != 0 ? 1 : 0;
        },
        [](KroGMiscPresetBase const& preset) -> KroGMiscPresetBase* {
            return KroZNewNoThrow<E>(static_cast<E const&>(preset));
        },
    };
    return &ops;
}
