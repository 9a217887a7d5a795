#!/usr/bin/env python3
"""A loopback FTP server for the updater tests.

Usage: update_ftp_server.py ROOT USER PASSWORD [--tls CERT KEY | --refuse-tls] [--rate BYTES_PER_S]
                            [--trickle NAME]

Serves ROOT to one account. Listings come in the DOS form
("01-15-08  03:22PM              5242880 name"); a file ".listing" in a
folder replaces that folder's listing with its own bytes, so that a test
can offer any line it likes. With --tls the server offers AUTH TLS with a
self-signed certificate for 127.0.0.1, made and written to CERT and KEY
(PEM) unless CERT exists. With --refuse-tls the server answers AUTH with
502, as a man in the middle that strips TLS would. With --rate every data
transfer is throttled (over TLS too). With --trickle the transfer of the
file NAME (or, for NAME "LIST", every listing) comes at about one byte a
second, the others at full speed.

Prints "PORT <n>" when it listens, then one line per event: CONNECT,
AUTH, AUTH REFUSED, USER <user>, PASS (never the password itself),
LOGIN <user>, RETR <file> (a download asked for), SENT <file>,
INCOMPLETE <file>, DISCONNECT.
"""
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def event(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


class DosFS(AbstractedFS):
    def listdir(self, path):
        return [n for n in super().listdir(path) if n != ".listing"]

    def format_list(self, basedir, listing, ignore_err=True):
        override = os.path.join(basedir, ".listing")
        if os.path.isfile(override):
            with open(override, "rb") as f:
                yield f.read()
            return
        for name in listing:
            st = os.stat(os.path.join(basedir, name))
            stamp = time.strftime("%m-%d-%y  %I:%M%p", time.localtime(st.st_mtime))
            size = "<DIR>" if os.path.isdir(os.path.join(basedir, name)) else str(st.st_size)
            yield ("%s %20s %s\r\n" % (stamp, size, name)).encode("latin-1")


def make_certificate(cert_path, key_path):
    if os.path.exists(cert_path):
        return
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.set_version(2)
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(int.from_bytes(os.urandom(8), "big"))
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(24 * 3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1,DNS:localhost"),
    ])
    cert.sign(key, "sha256")
    with open(key_path, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    with open(cert_path, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))


def main():
    args = sys.argv[1:]
    root, user, password = args[0], args[1], args[2]
    cert = key = None
    if "--tls" in args:
        cert, key = args[args.index("--tls") + 1], args[args.index("--tls") + 2]
        make_certificate(cert, key)
    refuse_tls = "--refuse-tls" in args
    rate = int(args[args.index("--rate") + 1]) if "--rate" in args else 0
    trickle = args[args.index("--trickle") + 1] if "--trickle" in args else None

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elr")

    base = FTPHandler
    if cert:
        from pyftpdlib.handlers import TLS_FTPHandler
        base = TLS_FTPHandler

    class Handler(base):
        def on_connect(self):
            event("CONNECT")

        def on_disconnect(self):
            event("DISCONNECT")

        def on_login(self, username):
            event("LOGIN " + username)

        def on_file_sent(self, file):
            event("SENT " + os.path.basename(file))

        def on_incomplete_file_sent(self, file):
            event("INCOMPLETE " + os.path.basename(file))

        def ftp_USER(self, line):
            event("USER " + line)
            return super().ftp_USER(line)

        def ftp_PASS(self, line):
            event("PASS")
            return super().ftp_PASS(line)

        def ftp_RETR(self, file):
            event("RETR " + os.path.basename(file))
            self.trickle_now = os.path.basename(file) == trickle
            return super().ftp_RETR(file)

        def ftp_LIST(self, path):
            self.trickle_now = trickle == "LIST"
            return super().ftp_LIST(path)

        if refuse_tls:
            proto_cmds = dict(base.proto_cmds)
            proto_cmds["AUTH"] = dict(perm=None, auth=False, arg=True, help="Syntax: AUTH <SP> TLS|SSL.")

            def ftp_AUTH(self, line):
                event("AUTH REFUSED")
                self.respond("502 Command not implemented.")

        if cert:
            def ftp_AUTH(self, line):
                event("AUTH")
                return super().ftp_AUTH(line)

    Handler.authorizer = authorizer
    Handler.abstracted_fs = DosFS
    Handler.banner = "update server ready"
    # A wrong password is answered at once, not after the usual pause.
    Handler.auth_failed_timeout = 0.01
    if cert:
        Handler.certfile = cert
        Handler.keyfile = key
        # Clients resume the control channel's session on the data
        # channel, which needs a session id context on the server.
        Handler.get_ssl_context().set_session_id(b"update-test")
        from pyftpdlib.handlers import TLS_DTPHandler

        class SecureData(TLS_DTPHandler):
            # The library closes a data channel that is not yet told what
            # to send once it is polled, and that happens while its TLS
            # handshake still waits for the client's hello.
            def readable(self):
                if self._ssl_accepting or self._ssl_want_read:
                    return True
                return self.receive

        Handler.dtp_handler = SecureData
    if rate:
        # Over TLS the throttle goes under the secure data channel.
        data = Handler.dtp_handler
        bases = (ThrottledDTPHandler,) if data is DTPHandler else (data, ThrottledDTPHandler)
        Handler.dtp_handler = type("Throttled", bases, {"read_limit": rate, "write_limit": rate})

    if trickle:
        # The data channel learns what it sends when the transfer is pushed
        # to it, after its command was seen: only then is it slowed down.
        data = Handler.dtp_handler
        bases = (ThrottledDTPHandler,) if data is DTPHandler else (data, ThrottledDTPHandler)

        def push_with_producer(self, producer):
            if getattr(self.cmd_channel, "trickle_now", False):
                self.write_limit = 1
                self.ac_out_buffer_size = 1
            return super(Trickled, self).push_with_producer(producer)

        Trickled = type("Trickled", bases, {"push_with_producer": push_with_producer})
        Handler.dtp_handler = Trickled

    server = FTPServer(("127.0.0.1", 0), Handler)
    event("PORT %d" % server.socket.getsockname()[1])
    server.serve_forever()


if __name__ == "__main__":
    import logging
    logging.disable(logging.CRITICAL)
    main()
