#!/usr/bin/python3
"""Plays the web build in headless Chromium as a 360x640 phone with touch, through the DevTools
protocol, and checks what a player would see. Prints "N passed, N failed".
usage: test_web.py BUILD_DIR NATIVE_GAME OUT_DIR"""
import base64
import json, functools, http.server, json, os, shutil, socketserver, struct, subprocess, sys, tempfile
import threading, time, urllib.request, zlib

import websocket  # Debian's python3-websocket

build, native, out = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(out, exist_ok=True)
results = []


def check(name, ok, detail=''):
    results.append(ok)
    print(f"test-web: {'ok  ' if ok else 'FAIL'} {name}{': ' + detail if detail else ''}", flush=True)


# ---- the page, served from the build folder (and the test's own files)
class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, '.wasm': 'application/wasm',
                      '.js': 'text/javascript', '.data': 'application/octet-stream'}

    def log_message(self, *args):
        pass


served = tempfile.mkdtemp(prefix='brv-web-')
for name in os.listdir(build):
    if name.startswith('brevarion.') or name in ('index.html', 'shell.js'):
        os.symlink(os.path.join(os.path.abspath(build), name), os.path.join(served, name))
server = socketserver.ThreadingTCPServer(('127.0.0.1', 0), functools.partial(Quiet, directory=served))
server.daemon_threads = True
threading.Thread(target=server.serve_forever, daemon=True).start()
base = f'http://127.0.0.1:{server.server_address[1]}/'

# ---- the browser
profile = tempfile.mkdtemp(prefix='brv-chromium-')
chromium = subprocess.Popen(
    ['chromium', '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
     '--no-first-run', '--no-default-browser-check', '--disable-gpu-sandbox', '--mute-audio',
     '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0', f'--user-data-dir={profile}',
     'about:blank'], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
port_file = os.path.join(profile, 'DevToolsActivePort')
for _ in range(300):
    if os.path.exists(port_file) and open(port_file).read().count('\n') >= 1:
        break
    time.sleep(0.1)
port = open(port_file).read().split('\n')[0]
pages = json.load(urllib.request.urlopen(f'http://127.0.0.1:{port}/json/list'))
page = next(p for p in pages if p['type'] == 'page')
ws = websocket.create_connection(page['webSocketDebuggerUrl'], timeout=120, suppress_origin=True)
next_id = [0]
console = []


def send(method, **params):
    next_id[0] += 1
    ws.send(json.dumps({'id': next_id[0], 'method': method, 'params': params}))
    while True:
        msg = json.loads(ws.recv())
        if msg.get('method') == 'Runtime.consoleAPICalled':
            console.append(' '.join(str(a.get('value', '')) for a in msg['params']['args']))
        elif msg.get('method') == 'Runtime.exceptionThrown':
            d = msg['params']['exceptionDetails']
            console.append('error: ' + d.get('exception', {}).get('description', d.get('text', '')))
        if msg.get('id') == next_id[0]:
            if 'error' in msg:
                raise RuntimeError(f"{method}: {msg['error']}")
            return msg.get('result', {})


def evaluate(expression):
    r = send('Runtime.evaluate', expression=expression, returnByValue=True, awaitPromise=True)
    if 'exceptionDetails' in r:
        return None
    return r['result'].get('value')


def status():
    text = evaluate('window.brvReady ? JSON.stringify(brvStatus()) : null')
    return json.loads(text) if text else None


def wait_for(what, predicate, seconds):
    end = time.time() + seconds
    while time.time() < end:
        s = status()
        if s and predicate(s):
            return s
        if evaluate('window.brvFailed') is not None:
            return None
        time.sleep(0.2)
    return None


def open_page(query=''):
    start = time.time()
    send('Page.navigate', url=base + 'index.html' + query)
    end = start + 180
    while time.time() < end and not evaluate('window.brvReady === true'):
        if evaluate('window.brvFailed') is not None:
            return None
        time.sleep(0.2)
    return time.time() - start if evaluate('window.brvReady === true') else None


def touch(kind, x, y):
    points = [] if kind == 'touchEnd' else [{'x': x, 'y': y, 'id': 0}]
    send('Input.dispatchTouchEvent', type=kind, touchPoints=points)


def tap(x=180, y=320):
    touch('touchStart', x, y)
    time.sleep(0.05)
    touch('touchEnd', x, y)


def swipe(dx, dy, x=180, y=400):
    touch('touchStart', x, y)
    for i in range(1, 6):
        time.sleep(0.02)
        touch('touchMove', x + dx * i / 5, y + dy * i / 5)
    touch('touchEnd', x + dx, y + dy)


def png_pixels(data):
    """(width, height, rows of RGB tuples' bytes) of an 8-bit RGB or RGBA PNG."""
    pos, chunks, width = 8, b'', 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
        elif kind == b'IDAT':
            chunks += body
        pos += 12 + length
    channels = {2: 3, 6: 4}[colour]
    raw, stride, rows, prev = zlib.decompress(chunks), width * channels, [], bytearray(width * channels)
    for r in range(height):
        f, line = raw[r * (stride + 1)], bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def screenshot(name):
    data = base64.b64decode(send('Page.captureScreenshot', format='png')['data'])
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
    w, h, ch, rows = png_pixels(data)
    colours = set()
    lit = 0
    for row in rows[::8]:
        for i in range(0, w * ch, ch * 8):
            px = row[i:i + 3]
            colours.add(px)
            lit += sum(px) > 60
    return len(colours), lit


try:
    send('Page.enable')
    send('Runtime.enable')
    send('Emulation.setDeviceMetricsOverride', width=360, height=640, deviceScaleFactor=3, mobile=True)
    send('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
    # A fresh browser profile: no progress kept yet. Its first runs would be the tutorial, whose
    # deaths restart the lesson; the game-over and reload checks want an ordinary run.
    load = open_page('?no-tutorial')
    check('the page loads and the game starts', load is not None, f'{load:.1f} s to the first frame' if load else '')
    if load is None:
        raise SystemExit
    s = wait_for('staging', lambda s: s['game_mode'] == 'Staging' and s['frames'] > 30, 60)
    colours, lit = screenshot('staging.png')
    check('the staging room draws', s is not None and colours > 20 and lit > 50,
          f'{colours} colours, {lit} lit samples')
    audio_before = evaluate('brvAudioState()')

    tap()
    s = wait_for('running', lambda s: s['game_mode'] == 'Running', 20)
    check('a tap starts a run', s is not None, s and f"knight {s['knight_mode']}")
    audio_after = evaluate('brvAudioState()')
    check('the sound starts on the first touch', audio_after == 'running', f'{audio_before} -> {audio_after}')

    lanes = []
    if s:
        time.sleep(1.0)  # the knight's first strides
        s = status()
        lane0, frames0, time0 = s['lane'], s['frames'], time.time()
        for dx in (-120, 120, 120):
            swipe(dx, 0)
            time.sleep(0.6)
            st = status()
            lanes.append(st['lane'])
        st = status()
        fps = (st['frames'] - frames0) / (time.time() - time0)
        print(f"test-web: while running: {fps:.0f} frames a second, the game's own cost "
              f"{st['web']['mean_frame_ms']:.1f} ms a frame", flush=True)
        colours, lit = screenshot('run.png')
        check('swipes steer the knight', len(set([lane0] + lanes)) >= 2, f'lanes {lane0} -> {lanes}')
    # Left alone the knight soon runs into something.
    s = wait_for('game over', lambda s: s['game_mode'] == 'GameOver', 120)
    check('a death shows the game-over mode', s is not None, s and f"death {s['death_type']}")
    s = wait_for('screen', lambda s: s['game_mode'] not in ('Running', 'GameOver') and s['screen'] != 'None', 60)
    if s:
        time.sleep(1.0)
        screenshot('gameover.png')
    if s is None:
        last = status()
        print('test-web: after the death: ' + json.dumps({k: last.get(k) for k in ('game_mode', 'screen', 'knight_mode', 'paused', 'frames', 'game_time')}), flush=True)
    check('the game-over screen follows', s is not None, s and f"screen {s['screen']}, loot {s['current_loot']}")
    before = wait_for('saved', lambda s: s['web']['storage_syncs'] > 0, 20) if s else None
    if before:
        time.sleep(1.0)
        before = status()
    reload = open_page('?no-tutorial')
    after = wait_for('staging', lambda s: s['frames'] > 10, 60) if reload else None
    kept = before and after and all(after.get(k) == before.get(k)
                                     for k in ('current_loot', 'high_score', 'lifetime_distance', 'tutorial_complete'))
    check('a reload keeps the loot and records', bool(kept),
          before and after and f"loot {before['current_loot']} -> {after['current_loot']}, "
          f"high score {before['high_score']} -> {after['high_score']}")
    if after:
        print(f"test-web: reload to the first frame {reload:.1f} s, mean frame {after['web']['mean_frame_ms']:.1f} ms",
              flush=True)

    # The same seed and script play the same run as the desktop's headless game.
    script = os.path.join(served, 'same-run.txt')
    with open(script, 'w') as f:
        f.write('1.0 tap 360 640\n2.0 swipe left\n3.0 swipe right\n4.0 swipe up\n5.0 swipe right\n6.5 swipe down\n')
    frames = 540
    native_run = subprocess.run([native, '--headless', '--no-save', '--seed', '7', '--script', script,
                                 '--frames', str(frames), '--screen-size', '720x1280', '--status'],
                                capture_output=True, text=True)
    want = json.loads(native_run.stdout.strip().splitlines()[-1]) if native_run.returncode == 0 else {}
    open_page(f'?seed=7&script=same-run.txt&frames={frames}&no-save')
    got = wait_for('stopped', lambda s: s['web']['stopped'], 240) or {}
    keys = ('game_mode', 'knight_mode', 'lane', 'distance', 'score', 'loot', 'tiles_entered', 'death_type', 'frames',
            'game_time', 'multiplier')
    differ = [f'{k}: {want.get(k)} / {got.get(k)}' for k in keys if want.get(k) != got.get(k)]
    check('the same seed and script give the same status as on the desktop', bool(want) and bool(got) and not differ,
          '; '.join(differ) or f"distance {got.get('distance')}, score {got.get('score')}")
finally:
    if not all(results):
        for line in console[-15:]:
            print('test-web: page:', line[:300])
    try:
        ws.close()
    except Exception:
        pass
    chromium.terminate()
    try:
        chromium.wait(10)
    except subprocess.TimeoutExpired:
        chromium.kill()
    server.shutdown()
    shutil.rmtree(profile, ignore_errors=True)
    shutil.rmtree(served, ignore_errors=True)
    passed = sum(results)
    print(f'{passed} passed, {len(results) - passed} failed')
    sys.exit(0 if results and passed == len(results) else 1)
