/*
 * Collects the bytes of a connection until the request is whole, records it, then writes the
 * prepared answer. Call listen first, since url needs the port the system picked, and answer
 * before the client sends. Signals drive the work, so the thread's event loop must run while a
 * test waits.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

// A one-file HTTP endpoint on a loopback port for tests of the client's own requests (update
// feed, crash reports): it answers every request with the status and body set beforehand and
// keeps what it received. One request per connection; the connection closes after the answer.
class LocalHttpStub
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray headers;
        QByteArray body;
    };

    LocalHttpStub()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // A request may come in several pieces, so each connection gathers its own bytes;
                // the lambda shares ownership of the buffer.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    serve(socket, *buffer);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    void answer(int status, const QByteArray& body = {}, const QByteArray& contentType = "application/json")
    {
        m_status = status;
        m_body = body;
        m_contentType = contentType;
    }
    const QList<Request>& requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket, const QByteArray& data)
    {
        // Without the blank line the headers are incomplete; the next readyRead calls again with a
        // longer buffer.
        const qsizetype headerEnd = data.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QByteArray head = data.left(headerEnd);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n')) {
            // The prefix is 15 characters long, and trimmed also drops the carriage return left by
            // splitting at line feeds. Without this header the length stays 0.
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        // The 4 counts the blank-line bytes: with headerEnd 100 and length 20, serving starts at
        // 124 bytes.
        if (data.size() < headerEnd + 4 + length)
            return;
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        m_requests.append(
            { requestLine.value(0), requestLine.value(1), head, data.mid(headerEnd + 4, length) });
        socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " Stub\r\nContent-Type: " + m_contentType
                      + "\r\nContent-Length: " + QByteArray::number(m_body.size())
                      + "\r\nConnection: close\r\n\r\n" + m_body);
        // Closes after the pending bytes are written, so the answer is not cut off.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    int m_status = 200;
    QByteArray m_body;
    QByteArray m_contentType = "application/json";
    QList<Request> m_requests;
};
