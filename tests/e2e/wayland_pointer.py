"""A pointer for a compositor without input devices (sway's headless back end): a virtual pointer
of the wlroots protocol wlr-virtual-pointer-unstable-v1, spoken directly on the compositor's socket
as wayland_activation.py speaks xdg-activation-v1 (same wire format). The compositor gives its seat
the pointer while the device lives, and its events reach clients as any mouse's do."""

import struct
import time

from wayland_activation import DISPLAY_ID, _Connection, _message, _read_string, _string

# zwlr_virtual_pointer_manager_v1 request create_virtual_pointer = 0 (seat or null, new id).
# zwlr_virtual_pointer_v1 requests: motion = 0, motion_absolute = 1, button = 2, axis = 3, frame = 4.
BTN_LEFT = 0x110  # linux/input-event-codes.h


class VirtualPointer:
    """Moves and clicks at absolute points of a layout of width x height pixels."""

    def __init__(self, socket_path, width, height, timeout=10):
        self.width, self.height = width, height
        self.connection = _Connection(socket_path, timeout)
        self.next_id = 2
        registry = self._new_id()
        self.connection.send(_message(DISPLAY_ID, 1, struct.pack("=I", registry)))
        found = None
        done = self._sync_request()
        for object_id, opcode, payload in self.connection.events():
            if object_id == DISPLAY_ID and opcode == 0:
                raise RuntimeError(f"Wayland error: {payload!r}")
            if object_id == registry and opcode == 0:
                (name,) = struct.unpack_from("=I", payload)
                interface, offset = _read_string(payload, 4)
                if interface == "zwlr_virtual_pointer_manager_v1":
                    found = name
            elif object_id == done and opcode == 0:
                break
        if found is None:
            raise RuntimeError("the compositor offers no zwlr_virtual_pointer_manager_v1")
        manager, self.pointer = self._new_id(), self._new_id()
        self.connection.send(
            _message(registry, 0, struct.pack("=I", found) + _string("zwlr_virtual_pointer_manager_v1") +
                     struct.pack("=II", 1, manager)) +
            _message(manager, 0, struct.pack("=II", 0, self.pointer)))
        self._roundtrip()

    def _new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def _sync_request(self):
        callback = self._new_id()
        self.connection.send(_message(DISPLAY_ID, 0, struct.pack("=I", callback)))
        return callback

    def _roundtrip(self):
        done = self._sync_request()
        for object_id, opcode, payload in self.connection.events():
            if object_id == DISPLAY_ID and opcode == 0:
                raise RuntimeError(f"Wayland error: {payload!r}")
            if object_id == done and opcode == 0:
                return

    @staticmethod
    def _now():
        return int(time.monotonic() * 1000) & 0xFFFFFFFF

    def move(self, x, y):
        self.connection.send(
            _message(self.pointer, 1, struct.pack("=IIIII", self._now(), x, y, self.width, self.height)) +
            _message(self.pointer, 4))
        self._roundtrip()

    def click(self, x, y, button=BTN_LEFT):
        self.move(x, y)
        for state in (1, 0):
            self.connection.send(_message(self.pointer, 2, struct.pack("=III", self._now(), button, state)) +
                                 _message(self.pointer, 4))
            self._roundtrip()
            time.sleep(0.05)

    def close(self):
        self.connection.close()
