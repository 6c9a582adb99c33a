#pragma once
// The batch confirmation of the input lives with the dialogs, where the
// window's print from the command line uses it too.
#include "dialogs/BatchEingabe.h"
