#pragma once

// UI Automation's client interfaces, from Wine's headers: a file that includes this one is compiled
// with Wine's header folder ahead of mingw-w64's (see CMakeLists.txt). mingw-w64's runtime headers
// come in first with the standard library, and their __uuidof support needs mingw-w64's own COM
// headers: it is left out, and nothing here uses __uuidof. One file defines the interface ids
// (PARLEX_DEFINE_UIA_IDS); the others refer to them. Wine's WCHAR is made wchar_t, as mingw-w64's.
// Wine 8's headers declare the Value pattern's client interface but not the Text pattern's.
#define WINE_UNICODE_NATIVE
#include <_mingw.h>
#undef __CRT_UUID_DECL
#define __CRT_UUID_DECL(type, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)

#include <windows.h>
#include <ole2.h>
#ifdef PARLEX_DEFINE_UIA_IDS
#include <initguid.h>
#endif
#include <uiautomation.h>
