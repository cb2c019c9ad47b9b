"""The window as a screen reader reads it: every control that can take the focus has a name,
and the two date pickers are told apart by their groups' captions."""

from quorvane_e2e import QuorvaneTestCase, main, wait_for


class Accessibility(QuorvaneTestCase):
    def focusable_without_name(self, root):
        """(role, path) of every focusable accessible under root whose name is empty."""
        nameless = []

        def visit(element, path):
            try:
                states = element.states()
                role = element.role
            except Exception:
                return
            here = path + [role]
            if "focusable" in states and not (element.name or "").strip():
                nameless.append((role, " > ".join(here)))
            for child in element.children():
                visit(child, here)

        visit(root, [])
        return nameless

    def test_the_pickers_carry_their_groups_captions(self):
        app = self.desktop.start_app()
        pickers = app.find_all(role="spin button")
        self.assertEqual([p.name for p in pickers], ["この日から", "この日まで"])
        # The picker that has the focus is announced by the caption of its own group.
        app.activate()
        pickers[1].click()
        wait_for(lambda: pickers[1].focused, what="the second picker to take the focus")
        self.assertEqual(pickers[1].name, "この日まで")
        self.assertEqual(app.close(), 0)

    def test_no_focusable_control_is_without_a_name(self):
        self.desktop.write_file("Day.TXT", "今日,Today\r\n年始,2026/1/1\r\n")
        self.desktop.write_file("Quorvane.INI", "[RGFrom]\r\nIndex=1\r\nItems=今日,年始\r\n")
        app = self.desktop.start_app()
        window = app.main_window()
        wait_for(lambda: len(app.find_all(role="radio button")) >= 4, what="the named-date buttons")
        self.assertEqual(self.focusable_without_name(window), [])
        self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    main()
