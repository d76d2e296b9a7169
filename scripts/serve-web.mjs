// Serves the web page's folder on 127.0.0.1 (make serve); the browser tests import it.
//
//   node scripts/serve-web.mjs FOLDER [PORT]
//
// Only files directly in FOLDER are served, with the types a browser needs (application/wasm
// lets it compile the program while it downloads).
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {basename, extname, join} from 'node:path';
import {pathToFileURL} from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

// Starts serving; resolves to the server and its address once it listens.
export function serveFolder(folder, port = 0) {
  const server = createServer(async (request, response) => {
    let name;
    try {
      // A malformed escape (%E0%A4%A) is the request's fault, not the server's end.
      const path = new URL(request.url, 'http://127.0.0.1').pathname;
      name = path === '/' ? 'index.html' : basename(decodeURIComponent(path));
    } catch {
      response.writeHead(400, {'Content-Type': 'text/plain'});
      response.end('bad request\n');
      return;
    }
    const type = kTypes[extname(name)];
    try {
      if (!type || !['GET', 'HEAD'].includes(request.method)) throw new Error('not served');
      const body = await readFile(join(folder, name));
      response.writeHead(200, {'Content-Type': type, 'Cache-Control': 'no-cache'});
      response.end(body);
    } catch {
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found\n');
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({server, address: `http://127.0.0.1:${server.address().port}/`});
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, port = '8000'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node scripts/serve-web.mjs FOLDER [PORT]');
    process.exit(2);
  }
  try {
    await readFile(join(folder, 'index.html'));
  } catch {
    console.error(`serve-web: ${join(folder, 'index.html')} is missing: run make web first`);
    process.exit(2);
  }
  try {
    const {address} = await serveFolder(folder, Number(port));
    console.log(`The demo's page is at ${address} (Ctrl-C stops the server).`);
  } catch (error) {
    console.error(`serve-web: cannot listen on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  }
}
