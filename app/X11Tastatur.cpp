#include "app/X11Tastatur.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#ifdef KORVELIN_X11
// The X11 headers define macros (Bool, None, Status, ...) that clash with Qt's
// names: they come after every Qt header, and this file holds nothing else.
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#endif

namespace X11Tastatur {

#ifdef KORVELIN_X11
namespace {
Display* Anzeige()
{
    auto* app = qGuiApp;
    if (!app)
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

bool ErweiterungDa(Display* d)
{
    int opcode = 0, ereignis = 0, fehler = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    return XkbQueryExtension(d, &opcode, &ereignis, &fehler, &major, &minor);
}
} // namespace

bool Verfuegbar()
{
    Display* d = Anzeige();
    return d && ErweiterungDa(d);
}

bool An(Sperre s)
{
    Display* d = Anzeige();
    if (!d || !ErweiterungDa(d))
        return false;
    static const char* const kIndikatoren[] = { "Caps Lock", "Num Lock", "Scroll Lock" };
    static const KeySym kTasten[] = { XK_Caps_Lock, XK_Num_Lock, XK_Scroll_Lock };
    const int i = static_cast<int>(s);
    // Only an atom that exists can name an indicator of the keymap.
    const Atom name = XInternAtom(d, kIndikatoren[i], True);
    int index = -1;
    int an = 0;
    if (name != 0 && XkbGetNamedIndicator(d, name, &index, &an, nullptr, nullptr))
        return an != 0;
    XkbStateRec zustand {};
    if (XkbGetState(d, XkbUseCoreKbd, &zustand) != Success)
        return false;
    const unsigned maske = s == Sperre::Grossschreibung ? LockMask : XkbKeysymToModifiers(d, kTasten[i]);
    return maske != 0 && (zustand.locked_mods & maske) != 0;
}
#else
bool Verfuegbar()
{
    return false;
}

bool An(Sperre)
{
    return false;
}
#endif

} // namespace X11Tastatur
