// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "app/win32/LastError.h"
#include "app/win32/ProcedureAddress.h"
#include "sqlite/TDeleter.h"

#include <windows.h>

#include <memory>
#include <type_traits>

namespace quendrill {

// One of Windows' DLLs, loaded at run time by its full path in the system folder and freed with
// the object. The program links such a DLL this way rather than import it when importing it
// would load DLLs before the program can restrict where they come from.
class TSystemLibrary {
public:
    // Loads the DLL named name (e.g. L"comdlg32.dll"); throws std::system_error if it cannot.
    explicit TSystemLibrary(const wchar_t* name);

    // The DLL's function name, of the type Function; throws std::system_error if it has none.
    template <typename Function> Function* Find(const char* name) const {
        auto* const procedure = ProcedureAddress<Function*>(module_.get(), name);
        if (procedure == nullptr) {
            RaiseLastError(name);
        }
        return procedure;
    }

private:
    std::unique_ptr<std::remove_pointer_t<HMODULE>, TDeleter<FreeLibrary>> module_;
};

} // namespace quendrill
