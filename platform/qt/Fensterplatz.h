#pragma once
// Where a dialog appears whose owner is not on the screen: Qt centres a
// dialog over its owner, and an owner that was never shown (the main window
// while a document named on the command line is opened, before the window
// shows) stands at the screen's top left corner. Such a dialog is centred on
// the screen instead.
class QWidget;

// Call from the window's show event, after the dialog's own (which places it
// over the owner): centres it on its owner's screen when the owner is hidden
// and the program did not place the window itself.
void OhneSichtbarenBesitzerZentrieren(QWidget& fenster);
