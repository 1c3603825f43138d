"""A loopback FTP server for the transfer tests.

pyftpdlib on 127.0.0.1, on a free port, serving one folder to one user.
With --tls DIR it speaks FTP over explicit TLS, with a self-signed
certificate for 127.0.0.1 made here (pyOpenSSL) and written to DIR/cert.pem
for the client to trust. With --throttle N the data moves at N bytes a
second. Prints the port on the first line of its output, then serves until
it is ended. A module it needs that is missing is said on that line instead.
"""

import argparse
import logging
import os
import sys


def make_certificate(folder):
    from OpenSSL import crypto

    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.set_version(2)
    cert.set_serial_number(1)
    cert.get_subject().CN = "127.0.0.1"
    cert.set_issuer(cert.get_subject())
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(24 * 3600)
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1"),
    ])
    cert.sign(key, "sha256")
    cert_file = os.path.join(folder, "cert.pem")
    key_file = os.path.join(folder, "key.pem")
    with open(cert_file, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    with open(key_file, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    return cert_file, key_file


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--tls")
    parser.add_argument("--throttle", type=int, default=0)
    args = parser.parse_args()

    try:
        from pyftpdlib.authorizers import DummyAuthorizer
        from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
        from pyftpdlib.servers import FTPServer
        if args.tls:
            from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
            import OpenSSL  # noqa: F401
    except ImportError as e:
        print("ERROR: %s (Debian packages python3-pyftpdlib, python3-openssl)" % e, flush=True)
        return 1

    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    if args.tls:
        class DataHandler(TLS_DTPHandler):
            # libcurl starts TLS on a data connection as soon as it is
            # connected, before it sends the transfer command; pyftpdlib would
            # take those early bytes for the client going away. Complete the
            # handshake and wait for the command instead.
            def readable(self):
                if self._ssl_requested and not self._ssl_established:
                    return True
                if not self.receive and not self._initialized:
                    return False
                return super().readable()

        class Handler(TLS_FTPHandler):
            pass
        Handler.dtp_handler = DataHandler
        Handler.certfile, Handler.keyfile = make_certificate(args.tls)
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    else:
        class Handler(FTPHandler):
            pass
        if args.throttle:
            class Throttled(ThrottledDTPHandler):
                pass
            Throttled.read_limit = args.throttle
            Throttled.write_limit = args.throttle
            # Small chunks, so the limit holds within a small file too.
            Throttled.ac_in_buffer_size = Throttled.ac_out_buffer_size = 512
            Handler.dtp_handler = Throttled
    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0.1  # a wrong password is answered at once

    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
