"""An FTP server that logs in any account and then stops answering.

Usage: stalling_ftp_server.py STAGE
  login     no answer to any command after the login (the login ends
            with the client's PWD)
  transfer  answers up to the upload, takes its data connection, then
            neither reads the data nor answers again
Prints "PORT <n>" once it listens on 127.0.0.1; serves one client and
runs until it is ended.
"""
import socket
import sys
import time

stage = sys.argv[1]
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(1)
print("PORT", server.getsockname()[1], flush=True)

client, _ = server.accept()
lines = client.makefile("rb")
data_server = None
held = []


def answer(text):
    client.sendall(text.encode() + b"\r\n")


def stall():
    while True:
        time.sleep(60)


answer("220 ready")
for raw in lines:
    words = raw.decode(errors="replace").split()
    command = words[0].upper() if words else ""
    if command == "USER":
        answer("331 password please")
    elif command == "PASS":
        answer("230 logged in")
    elif command == "PWD":
        answer('257 "/"')
        if stage == "login":
            stall()
    elif command in ("CWD", "MKD"):
        answer("250 ok")
    elif command == "TYPE":
        answer("200 ok")
    elif command in ("EPSV", "PASV"):
        data_server = socket.socket()
        data_server.bind(("127.0.0.1", 0))
        data_server.listen(1)
        port = data_server.getsockname()[1]
        if command == "EPSV":
            answer("229 passive (|||%d|)" % port)
        else:
            answer("227 passive (127,0,0,1,%d,%d)" % (port // 256, port % 256))
    elif command == "STOR":
        answer("150 go ahead")
        connection, _ = data_server.accept()
        held.append(connection)
        stall()
    else:
        answer("500 not here")
