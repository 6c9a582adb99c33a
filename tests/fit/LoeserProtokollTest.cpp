// The solver library logs through glog to stderr; after a fit nothing of it
// reaches stderr, and the reason the solver stopped is German.
#include <gtest/gtest.h>

#include <cstdio>
#include <glog/logging.h>
#include <string>
#include <unistd.h>

#include "fit/Anpassung.h"
#include "tests/fit/FitBeispiele.h"

namespace {

// What the process writes to stderr while f runs.
template <class F> std::string Stderr(F f)
{
    char name[] = "/tmp/korvelin-stderr-XXXXXX";
    const int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    std::fflush(stderr);
    const int alt = dup(2);
    dup2(fd, 2);
    f();
    std::fflush(stderr);
    dup2(alt, 2);
    close(alt);
    std::string text;
    std::FILE* in = std::fopen(name, "rb");
    for (int c; in && (c = std::fgetc(in)) != EOF;)
        text.push_back(static_cast<char>(c));
    if (in)
        std::fclose(in);
    close(fd);
    unlink(name);
    return text;
}

} // namespace

TEST(LoeserProtokoll, NothingOfTheSolversLogReachesStderrAndTheReasonIsGerman)
{
    Geladen g("pulstest");
    ASSERT_TRUE(g.ok);
    const DruckModell m(g.doc);
    FitEingabe e;
    std::string fehler;
    ASSERT_TRUE(FitParameterLesen("Permeabilitaet,Porositaet", m, e.frei, fehler)) << fehler;
    e.zeit = { 10, 20, 30, 40, 50 };
    e.druck = { 99, 98, 97.5, 97, 96.8 };
    FitErgebnis r;
    const std::string text = Stderr([&] {
        r = Anpassen(m, e);
        // What the library logs below a fatal check, as its warnings do.
        LOG(WARNING) << "probe warning";
        LOG(ERROR) << "probe error";
    });
    EXPECT_EQ(text, "");
    EXPECT_FALSE(r.abbruchgrund.empty());
    for (const char* englisch : { "tolerance", "Terminating", "reached", "iterations" })
        EXPECT_EQ(r.abbruchgrund.find(englisch), std::string::npos) << r.abbruchgrund;
}
