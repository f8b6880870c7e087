/*
 * Serves canned HTTP answers on a loopback port that the system picks. Each accepted socket is
 * parented to the server and feeds readRequest. That method buffers bytes until a blank line ends
 * the headers, takes the path, logs it, and answers from the redirect or answer tables. A socket
 * is closed after a complete reply or a half body, left open after half a body when stalling, and
 * never answered when silent.
 */
#pragma once

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP/1.1 server on 127.0.0.1 for tests: answers each path from a table, and can also
// stay silent, close half way through a body, or stall half way.
class LoopbackHttpServer : public QTcpServer {
  public:
    enum class Mode { Complete, Silent, CloseHalfway, StallHalfway };
    struct Answer {
        int status = 200;
        QByteArray body;
        Mode mode = Mode::Complete;
    };

    LoopbackHttpServer() {
        // Port 0 lets the system choose a free port, which base() reads back.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

    QMap<QString, Answer> answers;       // by path; other paths answer 404
    QMap<QString, QByteArray> redirects; // by path: answered 302 with this Location
    QStringList requested;               // paths in the order asked for

  private:
    void accept() {
        while (QTcpSocket* socket = nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        }
    }

    void readRequest(QTcpSocket* socket) {
        QByteArray& buffer = mBuffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // In a request line such as "GET /a?b=1 HTTP/1.1" the second space-separated field is the
        // path, query string included.
        const QString path = QString::fromLatin1(buffer.split(' ').value(1));
        buffer.clear();
        requested << path;
        const QByteArray location = redirects.value(path);
        // A redirect entry wins over an answer for the same path.
        const Answer answer =
            !location.isEmpty() ? Answer{302, QByteArray(), Mode::Complete}
                                : answers.value(path, Answer{404, "<html>Not Found</html>", Mode::Complete});
        if (answer.mode == Mode::Silent)
            return;
        QByteArray head =
            "HTTP/1.1 " + QByteArray::number(answer.status) + " " + reason(answer.status) +
            "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
            (location.isEmpty() ? QByteArray() : "\r\nLocation: " + location) +
            "\r\nConnection: close\r\n\r\n";
        if (answer.mode == Mode::Complete) {
            socket->write(head + answer.body);
            socket->disconnectFromHost();
            return;
        }
        // For a 10-byte body, Content-Length still says 10 but only 5 bytes are sent, so the
        // client sees a short body.
        socket->write(head + answer.body.left(answer.body.size() / 2));
        if (answer.mode == Mode::CloseHalfway)
            socket->disconnectFromHost();
    }

    static QByteArray reason(int status) {
        switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        default:
            return "Status";
        }
    }

    QMap<QTcpSocket*, QByteArray> mBuffers;
};
