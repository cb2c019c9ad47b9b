"""A launcher's side of the Wayland activation protocol (xdg-activation-v1), spoken directly on the
compositor's socket: asks the compositor for an activation token, as a launcher or a desktop's
panel does before it starts a program and hands the token over in XDG_ACTIVATION_TOKEN.

The wire format (Wayland protocol, "Wire Format"): every message is the object id (uint32), then a
uint32 holding the message size in bytes (upper 16 bits, header included) and the opcode (lower 16
bits), then the arguments, each 32-bit aligned; a string is its length including the final NUL,
then its bytes and padding. Native byte order."""

import os
import socket
import struct

DISPLAY_ID = 1
# wl_display requests: sync = 0, get_registry = 1; events: error = 0, delete_id = 1.
# wl_registry request bind = 0; event global = 0. wl_callback event done = 0.
# xdg_activation_v1 requests: destroy = 0, get_activation_token = 1, activate = 2.
# xdg_activation_token_v1 requests: set_serial = 0, set_app_id = 1, set_surface = 2, commit = 3;
# event done = 0.


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


def _message(object_id, opcode, payload=b""):
    return struct.pack("=II", object_id, ((8 + len(payload)) << 16) | opcode) + payload


def _read_string(payload, offset):
    (length,) = struct.unpack_from("=I", payload, offset)
    text = payload[offset + 4:offset + 4 + length - 1].decode()
    return text, offset + 4 + length + (-length % 4)


class _Connection:
    def __init__(self, path, timeout):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(timeout)
        self.sock.connect(path)
        self.buffer = b""

    def send(self, data):
        self.sock.sendall(data)

    def events(self):
        """Yields (object id, opcode, payload) for every event the compositor sends."""
        while True:
            while len(self.buffer) < 8:
                chunk = self.sock.recv(4096)
                if not chunk:
                    raise ConnectionError("the compositor closed the connection")
                self.buffer += chunk
            object_id, word = struct.unpack_from("=II", self.buffer)
            size = word >> 16
            while len(self.buffer) < size:
                chunk = self.sock.recv(4096)
                if not chunk:
                    raise ConnectionError("the compositor closed the connection")
                self.buffer += chunk
            payload, self.buffer = self.buffer[8:size], self.buffer[size:]
            yield object_id, word & 0xFFFF, payload

    def close(self):
        self.sock.close()


def request_token(env, app_id=None, timeout=10):
    """A fresh activation token from the compositor that env's WAYLAND_DISPLAY names. The token
    carries no input serial: the compositor decides what such a token may do."""
    display = env.get("WAYLAND_DISPLAY", "wayland-0")
    path = display if os.path.isabs(display) else os.path.join(env["XDG_RUNTIME_DIR"], display)
    connection = _Connection(path, timeout)
    try:
        registry, callback, activation, token = 2, 3, 4, 5
        connection.send(_message(DISPLAY_ID, 1, struct.pack("=I", registry)) +
                        _message(DISPLAY_ID, 0, struct.pack("=I", callback)))
        name = version = None
        for object_id, opcode, payload in connection.events():
            if object_id == DISPLAY_ID and opcode == 0:
                raise RuntimeError(f"Wayland error: {payload!r}")
            if object_id == registry and opcode == 0:
                (global_name,) = struct.unpack_from("=I", payload)
                interface, offset = _read_string(payload, 4)
                if interface == "xdg_activation_v1":
                    name = global_name
                    (version,) = struct.unpack_from("=I", payload, offset)
            elif object_id == callback and opcode == 0:
                break
        if name is None:
            raise RuntimeError("the compositor offers no xdg_activation_v1")
        request = _message(registry, 0, struct.pack("=I", name) + _string("xdg_activation_v1") +
                           struct.pack("=II", min(version, 1), activation))
        request += _message(activation, 1, struct.pack("=I", token))
        if app_id:
            request += _message(token, 1, _string(app_id))
        request += _message(token, 3)
        connection.send(request)
        for object_id, opcode, payload in connection.events():
            if object_id == DISPLAY_ID and opcode == 0:
                raise RuntimeError(f"Wayland error: {payload!r}")
            if object_id == token and opcode == 0:
                return _read_string(payload, 0)[0]
    finally:
        connection.close()
