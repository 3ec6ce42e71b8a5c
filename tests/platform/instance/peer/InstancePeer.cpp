// Another copy, or another local user, at the single-instance socket, for the tests. It becomes the named user
// first (the superuser may name anyone, others only themselves) and then prints what it sees, a line at a time.
//
//   instance_peer <user> capture <socket>   listens where anyone may connect, answers "ok" to any line
//                                           and prints "got <line>": a stranger after a start's options
//   instance_peer <user> serve <socket>     the real single-instance server of that user; prints
//                                           "activated <arguments>" for each request it takes
//   instance_peer <user> hand-off <socket> <argument>...
//                                           a later start of that user's; prints its hand-off's outcome
// Each listener prints "listening" once it does.
#include "platform/instance/SingleInstance.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

using platform::instance::SingleInstance;

void say(const QByteArray& line) {
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool become(const char* user) {
    const passwd* entry = ::getpwnam(user);
    if (entry && entry->pw_uid == ::geteuid())
        return true;
    return entry && ::setgroups(0, nullptr) == 0 && ::setgid(entry->pw_gid) == 0 && ::setuid(entry->pw_uid) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || !become(argv[1])) {
        std::fputs("usage: instance_peer <user> capture|serve|hand-off <socket> [argument...]\n", stderr);
        return 2;
    }
    QCoreApplication application(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const QString socket = QString::fromLocal8Bit(argv[3]);

    if (mode == QLatin1String("capture")) {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::WorldAccessOption);
        if (!server.listen(socket))
            return 1;
        QObject::connect(&server, &QLocalServer::newConnection, [&server] {
            while (QLocalSocket* peer = server.nextPendingConnection()) {
                QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer] {
                    while (peer->canReadLine()) {
                        say("got " + peer->readLine().trimmed());
                        peer->write("ok\n");
                    }
                });
                QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            }
        });
        say("listening");
        return application.exec();
    }
    if (mode == QLatin1String("serve")) {
        SingleInstance instance(socket);
        if (!instance.listen())
            return 1;
        QObject::connect(&instance, &SingleInstance::activationRequested,
                         [](const QStringList& arguments) { say("activated " + arguments.join(' ').toUtf8()); });
        say("listening");
        return application.exec();
    }
    if (mode == QLatin1String("hand-off")) {
        QStringList arguments;
        for (int index = 4; index < argc; ++index)
            arguments << QString::fromLocal8Bit(argv[index]);
        const bool taken = SingleInstance(socket).handOffToRunningInstance(arguments) == SingleInstance::HandOff::taken;
        say(taken ? "taken" : "not taken");
        return 0;
    }
    return 2;
}
