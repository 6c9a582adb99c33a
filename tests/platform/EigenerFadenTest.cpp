// A run on a thread of its own: the watch is kept while it runs, and what
// either side throws arrives at the caller after the run has ended.
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>

#include "platform/EigenerFaden.h"

TEST(EigenerFaden, TheWatchIsKeptUntilTheRunReturns)
{
    LaufSteuerung steuerung;
    std::atomic<int> blicke { 0 };
    bool fertig = false;
    const bool eigener = AufEigenemFaden(
        steuerung,
        [&] {
            while (blicke.load() < 3) // returns only after the third look
                std::this_thread::yield();
            fertig = true;
        },
        std::chrono::milliseconds(1), [&] { ++blicke; });
    EXPECT_TRUE(eigener);
    EXPECT_TRUE(fertig);
    EXPECT_FALSE(steuerung.Abgebrochen());
}

TEST(EigenerFaden, WhatTheRunThrowsIsThrownHere)
{
    LaufSteuerung steuerung;
    EXPECT_THROW(AufEigenemFaden(
                     steuerung, [] { throw std::bad_alloc(); }, std::chrono::milliseconds(1), [] {}),
        std::bad_alloc);
}

TEST(EigenerFaden, AThrowingWatchStopsTheRunAndWaitsForIt)
{
    LaufSteuerung steuerung;
    std::atomic<bool> fertig { false };
    EXPECT_THROW(AufEigenemFaden(
                     steuerung,
                     [&] {
                         while (!steuerung.Abgebrochen())
                             std::this_thread::yield();
                         fertig = true;
                     },
                     std::chrono::milliseconds(1), [] { throw std::runtime_error("Blick"); }),
        std::runtime_error);
    EXPECT_TRUE(steuerung.Abgebrochen());
    EXPECT_TRUE(fertig.load()); // the run had ended before the exception arrived
}
