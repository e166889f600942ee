#pragma once

#include <QByteArray>

// A picture format of the tests, whose reader waits inside its read until
// the test lets it go: a reader that is busy for as long as a test wants,
// whatever the machine's speed. It reads only its own pictures.
namespace HeldImageFormat {

// An 8 x 8 picture only this format reads.
QByteArray picture();

// While one lives, readers wait inside their read (at most a minute: a
// test that fails does not hang).
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    void release();
};

// Readers inside their read now, and reads ended so far.
int readersWaiting();
int readsEnded();

} // namespace HeldImageFormat
