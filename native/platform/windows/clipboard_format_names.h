#pragma once

#include <string>

// How clipboard formats are named in a snapshot, and which of them can be kept as bytes.
namespace parlex::os {

// The name of a format: the constant's name for a standard one ("CF_DIB"), the registered name for
// a registered one, "#" and the number for any other.
std::string clipboardFormatName(unsigned format);
// The format a name stands for, registering it when it is no standard one; 0 when there is none.
unsigned clipboardFormatOf(const std::string& name);

enum class FormatData {
    Memory,        // a global memory block: its bytes are the data
    Metafile,      // an enhanced metafile handle: its bytes come from the metafile
    OwnerHandle,   // a handle only the owner's process can use (GDI objects, owner-drawn, private)
};
FormatData clipboardFormatData(unsigned format);

}  // namespace parlex::os
