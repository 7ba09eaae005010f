// darvel-academy-server: the stand-alone demo academy that the client and its tests talk to.
#include "seed.h"
#include "server.h"
#include "store.h"
#include "util.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <pthread.h>
#include <signal.h>
#include <string>
#include <thread>

namespace {

constexpr const char* kDefaultTeam = "7e2d4c58-93ba-4f70-a6d2-5be8d17c04e9";

// Settings from the command line, with the values used when an option is absent. An empty seedPath
// selects the built-in seed, and an empty updateKey means no key file is read.
struct Options
{
    int port = 0;
    std::string statePath;
    std::string seedPath;
    std::string team = kDefaultTeam;
    std::int64_t tokenTtl = 86400;
    std::int64_t extraCourses = 0;
    std::string updatePackage;
    std::string updateKey;
    std::int64_t downloadRate = 0; // KiB per second, 0: unpaced
};

// Returns the exit code 2, so main can report a bad setting and leave in one statement. A failure
// to listen exits with 1 instead.
int usage(const char* error)
{
    std::cerr << "darvel-academy-server: " << error << "\n"
              << "usage: darvel-academy-server [--port N] [--state FILE] [--seed FILE] [--team UUID]"
                 " [--token-ttl SECONDS] [--extra-courses N]\n"
                 "       [--update-package FILE] [--update-key PEM] [--download-rate KIB_PER_SECOND]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        std::int64_t number = 0;
        // Help is the one option without a value, so it is handled before the check below. It
        // prints the same text but exits with 0.
        if (arg == "--help" || arg == "-h") {
            usage("the demo academy server");
            return 0;
        }
        // This comes before the name is looked at, so an unknown option at the end of the line is
        // reported as missing its value.
        if (!hasValue)
            return usage(("missing value for " + arg).c_str());
        const std::string value = argv[++i];
        if (arg == "--port") {
            // The range is checked on the 64-bit number, before the cast to int could cut it.
            if (!srv::parseInt(value, number) || number < 0 || number > 65535)
                return usage("--port needs a number from 0 to 65535");
            options.port = static_cast<int>(number);
        } else if (arg == "--state") {
            options.statePath = value;
        } else if (arg == "--seed") {
            options.seedPath = value;
        } else if (arg == "--team") {
            options.team = value;
        } else if (arg == "--token-ttl") {
            if (!srv::parseInt(value, number) || number < 1)
                return usage("--token-ttl needs a positive number of seconds");
            options.tokenTtl = number;
        } else if (arg == "--extra-courses") {
            if (!srv::parseInt(value, number) || number < 0 || number > 1'000'000)
                return usage("--extra-courses needs a number from 0 to 1000000");
            options.extraCourses = number;
        } else if (arg == "--update-package") {
            options.updatePackage = value;
        } else if (arg == "--update-key") {
            options.updateKey = value;
        } else if (arg == "--download-rate") {
            if (!srv::parseInt(value, number) || number < 0 || number > 10'000'000)
                return usage("--download-rate needs a number of KiB per second (0: unpaced)");
            options.downloadRate = number;
        } else {
            return usage(("unknown option " + arg).c_str());
        }
    }

    srv::json seed;
    if (options.seedPath.empty()) {
        seed = srv::builtinSeed();
    } else {
        std::ifstream in(options.seedPath, std::ios::binary);
        if (!in)
            return usage(("cannot read seed file " + options.seedPath).c_str());
        // With exceptions turned off, a syntax error yields a discarded value. That is not an
        // object either, so the next check covers both malformed text and JSON of the wrong kind.
        seed = srv::json::parse(in, nullptr, false);
        if (!seed.is_object())
            return usage(("seed file " + options.seedPath + " is not a JSON object").c_str());
    }
    // Runs after either source is loaded, so generated courses can be added to a seed file as well
    // as to the built-in seed. The option's limit of 1000000 makes the cast to int lossless.
    if (options.extraCourses > 0)
        srv::addGeneratedCourses(seed, static_cast<int>(options.extraCourses));

    // Signals are taken by one waiting thread; every other thread (the HTTP workers included)
    // inherits the blocked mask. SIGPIPE is ignored so a client that hangs up cannot kill us.
    signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must happen before any thread starts. A thread with SIGTERM unblocked could receive it with
    // the default action, which ends the process before the final save.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The update feed: the seed's releases, signed with the demo key unless another is given.
    srv::UpdateFeed::Options updateOptions;
    updateOptions.packagePath = options.updatePackage;
    if (!options.updateKey.empty()) {
        std::ifstream in(options.updateKey, std::ios::binary);
        if (!in)
            return usage(("cannot read update key " + options.updateKey).c_str());
        updateOptions.keyPem.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Declared before the server, which receives only a raw pointer to it, so the feed is
    // destroyed after the server.
    std::unique_ptr<srv::UpdateFeed> updates;
    try {
        // Reads the releases while the seed is still whole; the store takes it over by move
        // further down. An exception from the constructor ends the start with its message and exit
        // code 2.
        updates = std::make_unique<srv::UpdateFeed>(seed.value("updates", srv::json::array()), updateOptions);
    } catch (const std::exception& e) {
        return usage(e.what());
    }

    srv::StoreOptions storeOptions;
    storeOptions.statePath = options.statePath;
    storeOptions.tokenTtl = options.tokenTtl;
    // The demo password may be replaced without editing the seed.
    if (const char* demo = std::getenv("DARVEL_DEMO_PASSWORD"); demo && *demo)
        storeOptions.demoPassword = demo;
    srv::Store store(std::move(seed), storeOptions);
    // The test controls are for tests only: they answer to requests that carry this secret, and
    // not at all without it. It comes from the environment, which other users cannot read (a
    // command line they can).
    std::string controlSecret;
    // An unset or empty variable leaves the secret empty, while one that is too short stops the
    // start instead of being ignored.
    if (const char* secret = std::getenv("DARVEL_CONTROL_SECRET"); secret && *secret) {
        controlSecret = secret;
        if (controlSecret.size() < 16)
            return usage("DARVEL_CONTROL_SECRET needs at least 16 characters");
    }
    // The server works on the store by reference. Being declared later, it is destroyed first.
    srv::HttpServer server(store, options.team, std::move(controlSecret));
    // The option is in KiB and is passed on in bytes: 512 becomes 524288, and 0 stays 0 for
    // unpaced.
    server.setUpdates(updates.get(), options.downloadRate * 1024);

    // The returned port, not the requested one, is what gets announced below.
    const int port = server.bind(options.port);
    if (port <= 0) {
        std::cerr << "darvel-academy-server: cannot listen on 127.0.0.1:" << options.port << std::endl;
        return 1;
    }

    // Waits in an ordinary thread, where streams and locks may be used, which a signal handler
    // must not do. A signal that arrives before sigwait is reached stays pending because it is
    // blocked. The signal set is captured by copy, so the thread has its own.
    std::thread signalWaiter([&server, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        std::cerr << "stopping on signal " << received << std::endl;
        server.stop();
    });
    // Detached because sigwait returns only when a signal comes: if run() ended for another
    // reason, a join would wait forever.
    signalWaiter.detach();

    // std::endl flushes the line, so a program that started the server can read the port before
    // run() takes over this thread.
    std::cout << "listening on http://127.0.0.1:" << port << "/api/v1/" << std::endl;
    server.run();

    {
        // The state is saved once run() has returned, with the store's lock held for the save. The
        // block releases the lock before main returns and the store is destroyed.
        auto lock = store.lock();
        store.save();
    }
    std::cerr << "stopped" << std::endl;
    return 0;
}
