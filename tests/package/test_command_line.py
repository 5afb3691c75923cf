"""The built program's command line as a user meets it in a terminal: no display at all,
a home folder of its own. The answers come before anything needs a display, on the right
stream and with the right status, and Qt's own options reach Qt."""
import os
import resource
import shutil
import subprocess
import tempfile
import unittest

EXECUTABLE = os.environ["ZELLUPO"]
VERSION = os.environ["ZELLUPO_VERSION"]


def no_core_dump():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="zellupo-command-line-")
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)

    def env(self, **extra_env):
        # No DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM; a sanitizer build keeps its options.
        env = {name: value for name, value in os.environ.items()
               if name in ("PATH", "LANG", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")}
        env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_RUNTIME_DIR=self.home, **extra_env)
        return env

    def run_zellupo(self, *arguments, stdout=subprocess.PIPE, **extra_env):
        return subprocess.run([EXECUTABLE, *arguments], env=self.env(**extra_env), cwd=self.home,
                              stdout=stdout, stderr=subprocess.PIPE, text=True, timeout=60,
                              preexec_fn=no_core_dump)

    def test_version_and_help_print_without_a_display(self):
        version = self.run_zellupo("--version")
        self.assertEqual((version.returncode, version.stdout, version.stderr),
                         (0, f"zellupo {VERSION}\n", ""))
        help_ = self.run_zellupo("--help")
        self.assertEqual((help_.returncode, help_.stderr), (0, ""))
        self.assertTrue(help_.stdout.startswith("Usage: zellupo [options]\n"), help_.stdout)
        self.assertIn("--version", help_.stdout)

    def test_an_unknown_option_is_one_line_then_the_usage_and_status_2(self):
        result = self.run_zellupo("--bogus")
        usage = self.run_zellupo("--help").stdout
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (2, "", "zellupo: Unknown option 'bogus'.\n" + usage))

    def test_qts_options_reach_qt_in_every_form_the_help_shows(self):
        # Qt reads the platform from each form: a platform it has no plug-in for is named.
        for option in (["-platform", "no-such-platform"], ["--platform", "no-such-platform"],
                       ["--platform=no-such-platform"], ["-platform=no-such-platform"]):
            with self.subTest(option=option):
                result = self.run_zellupo(*option)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (1, "", 'zellupo: there is no platform "no-such-platform"\n'))
        # A platform it has starts the program, which runs until it is ended here.
        started = subprocess.Popen([EXECUTABLE, "--platform=offscreen"], env=self.env(),
                                   cwd=self.home, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            with self.assertRaises(subprocess.TimeoutExpired):
                started.wait(3)
        finally:
            started.kill()
            started.communicate()

    def test_without_a_display_one_plain_line_and_status_1(self):
        message = "zellupo: cannot open a display (set DISPLAY or WAYLAND_DISPLAY)\n"
        for arguments, env in (([], {}), (["-platform", "xcb"], {}), ([], {"QT_QPA_PLATFORM": "xcb"}),
                               (["--platform=wayland"], {})):
            with self.subTest(arguments=arguments, env=env):
                result = self.run_zellupo(*arguments, **env)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (1, "", message))

    def test_a_display_that_does_not_open_is_named_and_status_1(self):
        # No X server listens on display 99 and no compositor on wayland-99 in this home.
        for arguments, env, display in (
                ([], {"DISPLAY": ":99"}, ":99"),
                (["-platform", "xcb"], {"DISPLAY": ":99", "WAYLAND_DISPLAY": "wayland-99"}, ":99"),
                ([], {"WAYLAND_DISPLAY": "wayland-99"}, "wayland-99"),
                ([], {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-99"}, "wayland-99")):
            with self.subTest(arguments=arguments, env=env):
                result = self.run_zellupo(*arguments, **env)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (1, "", f'zellupo: cannot open display "{display}"\n'))

    def test_help_or_version_that_cannot_be_written_fails(self):
        for option in ("--version", "--help", "--help-all"):
            with self.subTest(option=option), open("/dev/full", "w") as full:
                result = self.run_zellupo(option, stdout=full)
                self.assertEqual(result.returncode, 1)
                self.assertRegex(result.stderr, r"^zellupo: cannot write the output: .+\n$")


if __name__ == "__main__":
    unittest.main()
