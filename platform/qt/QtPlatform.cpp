#include <QtGlobal>
#include <clocale>

// Qt sets the process locale from the environment; every number the program
// formats or reads uses a decimal point, so numbers stay in the C locale.
void KorvelinNumerischesGebietsschema()
{
    std::setlocale(LC_NUMERIC, "C");
}
