// Installing Parlex: the Debian package CPack builds, unpacked into a throwaway root, and the
// per-user installation of scripts/install-user, each checked with the desktop's own validators and
// systemd's for the local AI backend's user unit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, lstatSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, rmSync, statSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { Parlex, root, waitFor } from './harness.mjs';
import { desktop } from './driver.mjs';

const run = (command, args, options = {}) => execFileSync(command, args, { encoding: 'utf8', ...options });
const entryValue = (entry, key) => readFileSync(entry, 'utf8').match(new RegExp(`^${key}=(.*)$`, 'm'))?.[1];
const KWIN_INTERFACES = 'org_kde_kwin_fake_input,org_kde_plasma_window_management';

/** systemd's own check of a user unit: its keys and values, and that its program exists and runs. */
function verifyUserUnit(unit) {
  const runtime = mkdtempSync(join(tmpdir(), 'parlex-runtime-'));
  try {
    const checked = spawnSync('systemd-analyze', ['verify', '--user', unit], { encoding: 'utf8', env: { ...process.env, XDG_RUNTIME_DIR: runtime } });
    assert.equal(checked.status, 0, checked.stderr);
    assert.equal(checked.stderr.trim(), '', 'systemd-analyze has no remark');
  } finally {
    rmSync(runtime, { recursive: true, force: true });
  }
}
const ICON_FILES = [
  ...[16, 32, 64, 128, 256].map((size) => `share/icons/hicolor/${size}x${size}/apps/parlex.png`),
  'share/icons/hicolor/scalable/apps/parlex.svg',
];

test('the Debian package: executable, entry, icons and metadata, dependencies from the build, and it runs', { timeout: 900000 }, async () => {
  const work = mkdtempSync(join(tmpdir(), 'parlex-package-'));
  let app;
  try {
    run('cpack', ['-G', 'DEB', '-B', work, '--config', join(root, 'build', 'CPackConfig.cmake')]);
    const [deb] = readdirSync(work).filter((name) => name.endsWith('.deb'));
    assert.match(deb, /^parlex_0\.1\.1_[a-z0-9]+\.deb$/);
    const field = (name) => run('dpkg-deb', ['--field', join(work, deb), name]).trim();
    assert.equal(field('Package'), 'parlex');
    assert.equal(field('Version'), '0.1.1');
    const depends = field('Depends');
    for (const library of ['libqt6webenginewidgets6', 'libqt6webenginecore6', 'libqt6dbus6', 'libqt6httpserver6', 'libatspi2.0-0', 'libxtst6', 'libc6', 'qt6-qpa-plugins']) {
      assert.ok(depends.includes(library), `${library} in ${depends}`);
    }

    const tree = join(work, 'root');
    run('dpkg-deb', ['-x', join(work, deb), tree]);
    const usr = join(tree, 'usr');
    assert.ok(statSync(join(usr, 'bin', 'parlex')).mode & 0o111, 'an executable');
    for (const file of [...ICON_FILES, 'share/applications/parlex.desktop', 'share/metainfo/app.parlex.Parlex.metainfo.xml']) {
      assert.ok(existsSync(join(usr, file)), file);
    }
    const entry = join(usr, 'share', 'applications', 'parlex.desktop');
    run('desktop-file-validate', [entry]);
    run('appstreamcli', ['validate', '--no-net', join(usr, 'share', 'metainfo', 'app.parlex.Parlex.metainfo.xml')]);
    run('appstreamcli', ['validate-tree', '--no-net', tree]);
    assert.equal(entryValue(entry, 'Exec'), '/usr/bin/parlex');
    // What KWin grants the executable the entry names (KDE's Wayland session).
    assert.equal(entryValue(entry, 'X-KDE-Wayland-Interfaces'), KWIN_INTERFACES);
    assert.equal(existsSync(join(usr, 'bin', '.parlex-user-install')), false, 'the package manager owns it, not Parlex');
    assert.equal(entryValue(entry, 'Icon'), 'parlex');
    assert.equal(entryValue(entry, 'Categories'), 'Utility;Accessibility;');
    assert.equal(run(join(usr, 'bin', 'parlex'), ['--version']), 'Parlex 0.1.1\n');

    // The local AI backend and its user unit, which the package enables for nobody: no maintainer
    // script, nothing under /etc.
    assert.equal(run(join(usr, 'bin', 'parlex-backend'), ['--version']), 'parlex-backend 0.1.1\n');
    const unit = join(usr, 'lib', 'systemd', 'user', 'parlex-backend.service');
    assert.equal(entryValue(unit, 'ExecStart'), '/usr/bin/parlex-backend');
    assert.equal(entryValue(unit, 'WantedBy'), 'default.target');
    assert.deepEqual(readdirSync(tree), ['usr']);
    const controlFiles = run('tar', ['-t'], { input: execFileSync('dpkg-deb', ['--ctrl-tarfile', join(work, deb)]) });
    assert.deepEqual(controlFiles.trim().split('\n').filter((name) => name !== './').sort(), ['./control', './md5sums']);
    const unpackedUnit = join(work, 'parlex-backend.service');
    writeFileSync(unpackedUnit, readFileSync(unit, 'utf8').replace(/^ExecStart=\/usr\/bin\//m, `ExecStart=${usr}/bin/`));
    verifyUserUnit(unpackedUnit);

    // The windows of the unpacked executable carry the class the entry names.
    app = await Parlex.start({ executable: join(usr, 'bin', 'parlex') });
    const [window] = await waitFor(() => desktop.parlexWindows().length > 0 && desktop.parlexWindows(), { what: 'a window', timeout: 15000 });
    const className = desktop.windowClass(window);
    assert.equal(className, entryValue(entry, 'StartupWMClass'));
    // Built without a hosted backend's address: for the local backend, started beside it.
    assert.deepEqual(await app.call('get_local_backend'), {
      ok: { local: true, manager: 'parlex', atLogin: false, active: null, settingsFile: '~/.config/parlex/backend.ini' },
    });
  } finally {
    await app?.stop();
    rmSync(work, { recursive: true, force: true });
  }
});

test('install-user puts Parlex in the home alone, with an entry the desktop accepts; --uninstall takes it all away', { timeout: 600000 }, () => {
  const home = mkdtempSync(join(tmpdir(), 'parlex home '));
  const env = { ...process.env, HOME: home, XDG_DATA_HOME: '', XDG_CONFIG_HOME: '' };
  const prefix = join(home, '.local', 'opt', 'parlex');
  const executable = join(prefix, 'bin', 'parlex');
  const data = join(home, '.local', 'share');
  const autostart = join(home, '.config', 'autostart', 'parlex.desktop');
  const backendLogin = join(home, '.config', 'autostart', 'parlex-backend.desktop');
  const unit = join(home, '.local', 'share', 'systemd', 'user', 'parlex-backend.service');
  const enabled = join(home, '.config', 'systemd', 'user', 'default.target.wants', 'parlex-backend.service');
  try {
    run(join(root, 'scripts', 'install-user'), [join(root, 'build')], { env });
    assert.equal(run(executable, ['--version']), 'Parlex 0.1.1\n');
    const entry = join(data, 'applications', 'parlex.desktop');
    run('desktop-file-validate', [entry]);
    // The home's space is quoted, so the desktop runs the installed executable.
    assert.equal(entryValue(entry, 'Exec'), `"${executable}"`);
    assert.equal(entryValue(entry, 'X-KDE-Wayland-Interfaces'), KWIN_INTERFACES);
    for (const icon of ICON_FILES) assert.ok(existsSync(join(data, icon.replace(/^share\//, ''))), icon);
    assert.equal(readlinkSync(join(home, '.local', 'bin', 'parlex')), executable);
    // The mark by which Parlex's updater knows an installation it may replace: a regular file of the
    // user beside the executable, which the user may write.
    const mark = lstatSync(join(prefix, 'bin', '.parlex-user-install'));
    assert.ok(mark.isFile() && mark.uid === process.getuid(), 'the mark of a per-user installation');
    assert.ok(statSync(executable).uid === process.getuid() && statSync(executable).mode & 0o200, 'the user owns the executable');

    // The backend's unit where the user manager looks, naming the installed program (quoted: the
    // home holds a space), as systemd reads it.
    assert.equal(entryValue(unit, 'ExecStart'), `"${join(prefix, 'bin', 'parlex-backend')}"`);
    verifyUserUnit(unit);

    // What the switch leaves behind, by the user manager or by Parlex, goes with the installation.
    mkdirSync(join(home, '.config', 'autostart'), { recursive: true });
    writeFileSync(autostart, `[Desktop Entry]\nType=Application\nName=Parlex\nExec="${executable}" --background\n`);
    writeFileSync(backendLogin, `[Desktop Entry]\nType=Application\nName=Parlex AI backend\nExec="${join(prefix, 'bin', 'parlex-backend')}" --listen 127.0.0.1:3210\n`);
    mkdirSync(dirname(enabled), { recursive: true });
    symlinkSync(unit, enabled);
    run(join(root, 'scripts', 'install-user'), ['--uninstall'], { env });
    const left = [prefix, entry, autostart, backendLogin, unit, enabled, join(home, '.local', 'bin', 'parlex'), ...ICON_FILES.map((icon) => join(data, icon.replace(/^share\//, '')))]
      .filter((file) => existsSync(file) || (() => { try { return lstatSync(file).isSymbolicLink(); } catch { return false; } })());
    assert.deepEqual(left, []);
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
});
