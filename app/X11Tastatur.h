#pragma once
// The lock states as the X server's keyboard extension (XKB) holds them. An
// X session need not have keyboard LEDs the kernel knows of (a remote display,
// Xvfb, a nested server), but its server always keeps the state that the
// keys set, for every client alike.
namespace X11Tastatur {

enum class Sperre { Grossschreibung, Ziffernblock, Rollen };

// True when the program runs on the X11 platform and the server answers for
// its keyboard extension; false on Wayland, offscreen and the like.
bool Verfuegbar();
// Whether the lock is on: the indicator of its name ("Caps Lock", "Num Lock",
// "Scroll Lock") where the keymap has one, otherwise the locked modifier
// that its key sets. False where the extension is not available.
bool An(Sperre s);

} // namespace X11Tastatur
