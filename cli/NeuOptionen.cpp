#include "cli/NeuOptionen.h"

namespace {

template <class T> void Zahl(CLI::App* c, const char* name, T& wert, const char* text)
{
    c->add_option(name, wert, text)->capture_default_str();
}

void SchemaOptionen(CLI::App* c, NeuAufruf& a)
{
    c->add_option("--schema", a.schemaDatei,
        "Schedule file: lines of well, rate (m3/day, production +) and until-time, as the input dialog "
        "shows them");
    c->add_option("--pulse", a.puls.pulse, "Generate N equal pulses of well 1 (up to 49)")
        ->each([&a](const std::string&) { a.pulseGegeben = true; });
    c->add_option("--pulsdauer", a.puls.pulsdauer, "Length of a pulse (test's time unit)")
        ->each([&a](const std::string&) { a.pulsdauerGegeben = true; });
    c->add_option("--pause", a.puls.pause, "Rate 0 between and after the pulses (test's time unit)")
        ->each([&a](const std::string&) { a.pauseGegeben = true; });
    c->add_option("--vorlauf", a.puls.vorlauf, "Rate 0 before the first pulse (default 0)");
    c->add_option("--rate", a.rate, "Rate of the pulses or the constant rate in m3/day, production +")
        ->each([&a](const std::string&) { a.rateGegeben = true; });
    c->add_option("--dauer", a.dauer, "With --rate: a constant rate until this time")
        ->each([&a](const std::string&) { a.dauerGegeben = true; });
}

} // namespace

void NeuOptionenHinzufuegen(CLI::App* c, NeuAufruf& a, bool zeiteinheit)
{
    NeuAngaben& n = a.angaben;
    Zahl(c, "--titel", n.titel, "Title of the test");
    c->add_option("--abstand", n.abstaende, "Distances of the pulse wells to the observation well in m")
        ->delimiter(',')
        ->capture_default_str();
    SchemaOptionen(c, a);
    if (zeiteinheit)
        c->add_option("--zeiteinheit", a.zeiteinheit, "Time unit of the test: h or d")
            ->check(CLI::IsMember({ "h", "d" }))
            ->capture_default_str();
    Zahl(c, "--maechtigkeit", n.maechtigkeit, "Thickness in m");
    Zahl(c, "--permeabilitaet", n.permeabilitaet, "Permeability in mD");
    Zahl(c, "--porositaet", n.porositaet, "Porosity");
    Zahl(c, "--viskositaet", n.viskositaet, "Viscosity in cp");
    Zahl(c, "--kompressibilitaet", n.kompressibilitaet, "Total compressibility in 1/10^5 bar");
    Zahl(c, "--formationsvolumenfaktor", n.formationsvolumenfaktor, "Formation volume factor");
    Zahl(c, "--drucktrend", n.drucktrend, "Pressure trend in bar per time unit");
    c->add_option("--startdruck", n.startdruck,
        "Initial pressure in bar (default: the reading at the start time, else 100)");
    Zahl(c, "--startzeit", n.startzeit, "Start time");
    c->add_option("--endzeit", n.endzeit, "End time (default: the schedule's end or the last reading)");
    c->add_option("--zeitschritt", n.zeitschritt, "Time step (default: a round step, about 400 steps)");
    c->add_option("--ausgabe", n.ausgabe, "Report every n-th value (default: about 50 lines)");
}

CLI::App* NeuAnmelden(CLI::App& app, NeuAufruf& a)
{
    CLI::App* c = app.add_subcommand(
        "neu", "Write a new document file from a few figures, the schedule from a file or generated");
    c->add_option("OUT.kor", a.aus, "Document file to write")->required();
    c->add_option("--messwerte", a.messwerte,
        "Measured-values file: the start pressure from its reading at the start, the end time at least its "
        "last");
    NeuOptionenHinzufuegen(c, a, true);
    return c;
}
