// The file reader: a drive prompt, the listing of the drive's current
// directory, a title prompt, and the named file handed to the viewer.
#pragma once

#include <string>
#include <string_view>

#include "dos/dos.h"
#include "shell/shell.h"

namespace tarnwick {

Next openFileReader(Shell& shell, ViewerOrigin origin);
// Prints the listing of the current directory of the drive that driveSpec ("C:")
// names, at the cursor in the current colours. openFileReader takes its
// failures itself: they bring the drive prompt back.
void listDirectory(Shell& shell, std::string_view driveSpec);
// The 18-character field of one listed entry ("LETTER  .TXT      ").
std::string listingField(const DosEntry& entry);

}  // namespace tarnwick
