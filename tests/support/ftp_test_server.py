#!/usr/bin/python3
"""A throwaway FTP server for the host-link tests and benchmark.

Serves ROOT to one user on 127.0.0.1 at a free port, plain or with explicit TLS
(AUTH TLS required on both channels), optionally sending files slowly. Prints
"PORT <n>" once it listens, then serves until it is stopped.
"""
import argparse
import logging

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--rate", type=int, default=0, help="bytes a second sent; 0 for full speed")
    args = parser.parse_args()
    logging.basicConfig(level=logging.ERROR)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    if args.cert:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class ProtectedData(TLS_DTPHandler):
            # pyftpdlib closes a data connection that has something to read before a
            # transfer command was given, taking it for a client that went away. libcurl
            # starts the TLS handshake on the data connection as soon as it connects, before
            # it sends RETR or STOR, so the handshake is let through here.
            def readable(self):
                return self._ssl_accepting or super().readable()

        class Handler(TLS_FTPHandler):
            pass

        Handler.dtp_handler = ProtectedData
        Handler.certfile = args.cert
        Handler.keyfile = args.key
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    else:

        class Handler(FTPHandler):
            pass

    Handler.authorizer = authorizer
    if args.rate:

        class SlowData(ThrottledDTPHandler):
            pass

        SlowData.write_limit = args.rate
        Handler.dtp_handler = SlowData
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT", server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
