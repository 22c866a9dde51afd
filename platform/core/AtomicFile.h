// Writing a whole file so that it is either the old file or the complete new one, never a
// truncated mix, and the Spanish reason a system call failed, as the user is told it. The
// document's Save and the picture export write through here. Any thread (nothing is shared).
#pragma once

#include <string>
#include <string_view>

// Writes bytes to a new file in path's folder, flushes it to the disk and renames it over path.
// A new file gets the usual permissions (0666 less the umask); an existing one keeps its
// permission bits; a path that is a symbolic link writes the file it points to. Returns 0, or the
// errno of the step that failed (the new file is then removed and path is as it was).
int AfxWriteFileAtomically(const std::string& path, std::string_view bytes);

// What errno err means for the user, such as "no existe" or "no queda espacio en el disco";
// writing chooses the wording for a file being written (its folder) rather than read.
std::string AfxSystemErrorReason(int err, bool writing);
