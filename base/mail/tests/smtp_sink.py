#!/usr/bin/env python3
"""A throwaway SMTP server for the mail tests.

Usage: smtp_sink.py FOLDER [--starttls CERT KEY]

Listens on 127.0.0.1 on a free port and prints "PORT <n>" once ready. With
--starttls it offers STARTTLS with that certificate. Each
message received is written to FOLDER as msg-<n>.eml (as received) and
msg-<n>.json (envelope, decoded headers, body and the attachments, each
decoded into msg-<n>-att-<k>), before the server answers the DATA command.
A recipient starting with "reject" is refused with 550. Stops when its
standard input closes, or after a fixed time at the latest.
"""
import asyncio
import email
import email.policy
import json
import os
import ssl
import sys
import threading

from aiosmtpd.smtp import SMTP

LIFETIME = 120  # seconds; a test that forgets us does not leave us running


class Sink:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("reject"):
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, "msg-%d" % self.count)
        raw = envelope.original_content or envelope.content
        with open(base + ".eml", "wb") as f:
            f.write(raw)
        msg = email.message_from_bytes(raw, policy=email.policy.default)

        def addresses(name):
            header = msg[name]
            return [a.addr_spec for a in header.addresses] if header is not None else []

        attachments = []
        for k, part in enumerate(msg.iter_attachments()):
            path = "%s-att-%d" % (base, k)
            with open(path, "wb") as f:
                f.write(part.get_payload(decode=True))
            attachments.append({
                "filename": part.get_filename(),
                "content_type": part.get_content_type(),
                "transfer_encoding": part.get("Content-Transfer-Encoding", ""),
                "path": path,
            })
        body = msg.get_body(("plain",))
        summary = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": addresses("From"),
            "to": addresses("To"),
            "cc": addresses("Cc"),
            "has_bcc_header": msg["Bcc"] is not None,
            "subject": str(msg["Subject"]),
            "date": str(msg["Date"] or ""),
            "body": body.get_content() if body is not None else None,
            "attachments": attachments,
        }
        with open(base + ".json.tmp", "w", encoding="utf-8") as f:
            json.dump(summary, f)
        os.replace(base + ".json.tmp", base + ".json")
        return "250 OK"


async def main(folder, tls_context):
    loop = asyncio.get_running_loop()
    sink = Sink(folder)
    server = await loop.create_server(
        lambda: SMTP(sink, hostname="localhost", tls_context=tls_context), "127.0.0.1", 0)
    stop = asyncio.Event()

    def watch_stdin():
        sys.stdin.buffer.read()
        loop.call_soon_threadsafe(stop.set)

    threading.Thread(target=watch_stdin, daemon=True).start()
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    try:
        await asyncio.wait_for(stop.wait(), LIFETIME)
    except asyncio.TimeoutError:
        pass
    server.close()


if __name__ == "__main__":
    context = None
    if len(sys.argv) == 5 and sys.argv[2] == "--starttls":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(sys.argv[3], sys.argv[4])
    asyncio.run(main(sys.argv[1], context))
