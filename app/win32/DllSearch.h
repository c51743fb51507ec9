// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

namespace quendrill {

// Keeps a DLL that lies beside the program, as one a web page dropped into the Downloads folder
// would, from being loaded in place of Windows' own: from here on, every DLL that the program or
// Windows on its behalf loads by name is looked for in the system folder only. Called before
// anything of the program or its runtime loads a DLL on demand. Where Windows lacks the call for
// it (Windows 7 without update KB2533623), only the current folder is taken out of the search.
void RestrictDllSearchToSystemFolder() noexcept;

} // namespace quendrill
