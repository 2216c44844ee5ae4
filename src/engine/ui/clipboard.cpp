/*
 * Swaps one program-wide clipboard pointer; the in-memory fallback is a separate static object, so
 * its text survives while another is installed.
 */
#include "engine/ui/clipboard.h"

namespace aero {
namespace {

Clipboard*& Installed() {
    static Clipboard* installed = nullptr;
    return installed;
}

}  // namespace

Clipboard& Clipboard::Current() {
    static MemoryClipboard memory;
    Clipboard* installed = Installed();
    return installed != nullptr ? *installed : memory;
}

void Clipboard::Install(Clipboard* clipboard) {
    Installed() = clipboard;
}

}  // namespace aero
