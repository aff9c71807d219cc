// The size of the whole web site, as a school's server stores it and as a
// browser fetches it at the first visit (the service worker keeps every file):
//   node bench/site_size.mjs [site folder] [site zip]
// (by default build-web/site, and a zip made here as scripts/package.sh makes
// it). Prints the figures beside their anchor, the site's bytes unpacked: the
// zip, the sum of each file by gzip -9 (a server that compresses what it
// sends) and by Brotli at its best, per kind of file.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const site = path.resolve(process.argv[2] || 'build-web/site');
let zip = process.argv[3];

const files = readdirSync(site, { recursive: true, withFileTypes: true })
  .filter((e) => e.isFile())
  .map((e) => path.relative(site, path.join(e.parentPath ?? e.path, e.name)))
  .sort();
if (!files.includes('index.html')) {
  console.error(`no built site in ${site}`);
  process.exit(2);
}

let scratch = null;
if (!zip) {
  scratch = mkdtempSync(path.join(os.tmpdir(), 'wadeway-site-size-'));
  zip = path.join(scratch, 'site.zip');
  execFileSync('zip', ['-q', '-X', '-9', zip, ...files], { cwd: site });
}

const kinds = new Map();
const total = { files: 0, raw: 0, gzip: 0, brotli: 0 };
for (const rel of files) {
  const bytes = readFileSync(path.join(site, rel));
  const gz = execFileSync('gzip', ['-9', '-n', '-c', path.join(site, rel)], { maxBuffer: 1 << 30 }).length;
  const br = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  const kind = path.extname(rel).toLowerCase() || '(none)';
  const k = kinds.get(kind) || { files: 0, raw: 0, gzip: 0, brotli: 0 };
  for (const into of [k, total]) {
    into.files += 1;
    into.raw += bytes.length;
    into.gzip += gz;
    into.brotli += br;
  }
  kinds.set(kind, k);
}
const zipBytes = statSync(zip).size;
if (scratch) rmSync(scratch, { recursive: true, force: true });

const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
console.log(`site: ${site}`);
console.log(`${'kind'.padEnd(12)} ${'files'.padStart(5)} ${'bytes'.padStart(12)} ${'gzip -9'.padStart(12)} ${'brotli 11'.padStart(12)}`);
for (const [kind, k] of [...kinds].sort((a, b) => b[1].raw - a[1].raw)) {
  console.log(`${kind.padEnd(12)} ${String(k.files).padStart(5)} ${kib(k.raw).padStart(12)} ${kib(k.gzip).padStart(12)} ${kib(k.brotli).padStart(12)}`);
}
console.log(`${'all'.padEnd(12)} ${String(total.files).padStart(5)} ${kib(total.raw).padStart(12)} ${kib(total.gzip).padStart(12)} ${kib(total.brotli).padStart(12)}`);
const line = (what, n) => console.log(`figure ${what} ${kib(n)} (${n} bytes), anchor the site unpacked ` +
  `${kib(total.raw)} (${total.raw} bytes), ratio ${(n / total.raw).toFixed(3)}x`);
line(`zip (${path.basename(zip)})`, zipBytes);
line('gzip -9, file by file', total.gzip);
line('brotli 11, file by file', total.brotli);
