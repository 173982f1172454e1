#include "Engine/editor/RowProbe.h"

namespace EditorUI {

namespace {
RowProbe* s_Probe = nullptr;
}

void SetRowProbe(RowProbe* probe)
{
    s_Probe = probe;
}

RowProbe* GetRowProbe()
{
    return s_Probe;
}

} // namespace EditorUI
