#pragma once

#include <QString>

// The desktop video engine. Initialising it only picks the media backend, before anything touches
// the multimedia module: on Linux the GStreamer backend (the one whose plugins the machines have);
// elsewhere the platform's default. Players are created later, by the lesson pages.
class VideoEngine
{
public:
    // Chooses the backend unless the environment already names one; returns the backend in force
    // ("" for the platform default).
    static QString initialize();
};
