#pragma once
// The program's names as the window system and the settings see them.

// Organisation, application name, version and desktop file. No display name
// is set: Qt would append it to every window title that does not already
// end with it, so that "Abstände zu den Störungen" or "Öffnen" would read
// "… — Korvelin" while the main window's "Unbenannt - Korvelin" stays.
void AnwendungBenennen();
