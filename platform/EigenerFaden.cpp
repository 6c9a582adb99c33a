#include "platform/EigenerFaden.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

bool AufEigenemFaden(LaufSteuerung& steuerung, const std::function<void()>& arbeit,
    std::chrono::milliseconds takt, const std::function<void()>& zwischendurch)
{
    std::exception_ptr fehler;
    std::mutex m;
    std::condition_variable fertigSignal;
    bool fertig = false;
    std::thread faden;
    try {
        faden = std::thread([&] {
            try {
                arbeit();
            } catch (...) {
                fehler = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(m);
            fertig = true;
            fertigSignal.notify_one();
        });
    } catch (const std::exception&) { // std::system_error, std::bad_alloc
        return false;
    }
    try {
        std::unique_lock<std::mutex> lock(m);
        while (!fertigSignal.wait_for(lock, takt, [&] { return fertig; })) {
            lock.unlock();
            zwischendurch();
            lock.lock();
        }
    } catch (...) {
        // The run works on what lives here: it is stopped and waited for
        // first.
        steuerung.Abbrechen();
        faden.join();
        throw;
    }
    faden.join();
    if (fehler)
        std::rethrow_exception(fehler);
    return true;
}
